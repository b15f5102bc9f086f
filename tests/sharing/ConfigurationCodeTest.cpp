// Codes of door configurations: every door of the built-in catalogue goes out as a code and comes
// back as the same configuration, through the real main scene; typed mistakes are refused.
#include "sharing/ConfigurationCode.h"
#include "sharing/DoorConfiguration.h"
#include "sharing/MainSceneFixture.h"

#include <gtest/gtest.h>

namespace ds {

namespace {

class MainSceneCodes : public test::MainSceneFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_TRUE(current->doorSizeChoice) << "the size takes part in the code";
    }
};

TEST_F(MainSceneCodes, EveryDoorGoesOutAsACodeAndComesBackTheSame) {
    const ConfigurationCatalogue cat = current->catalogue();
    ASSERT_GT(cat.doors.size(), 50u) << "the whole catalogue";
    ASSERT_EQ(cat.schuifsystemen.size(), 6u);
    // Names become identifiers of a fixed number of bits, so two entries could end up with the
    // same one, and a code could then not tell them apart.
    EXPECT_EQ(identifierClashes(cat), std::vector<std::string>{}) << "every entry has an identifier of its own";

    for (size_t i = 0; i < cat.doors.size(); ++i) {
        const CatalogueDoor& door = cat.doors[i];
        SCOPED_TRACE(door.serie + "/" + door.door);
        // the other choices vary with the door, so every one of them takes part
        DoorConfiguration c;
        c.serie = door.serie;
        c.door = door.door;
        // The remainders make the other choices take turns. Door 7 gets the common width at index
        // 7 % 5 = 2 and the height at 7 % 3 = 1, opens "rechts", is no schuifdeur and has
        // schuifsystemen[0]. Remainder 6 of 7 stands for no schuifsysteem; the remainders 0 to 5
        // index the six entries asserted above.
        c.maat = i % 4 == 0 ? door.size : DoorSize{commonDoorWidths()[i % 5], commonDoorHeights()[i % 3]};
        c.kleur = cat.kleuren[i % cat.kleuren.size()];
        c.beslag = cat.beslag[i % cat.beslag.size()];
        c.draairichting = i % 2 ? "rechts" : "links";
        c.schuifdeur = i % 3 == 0;
        c.schuifsysteem = i % 7 == 6 ? std::string() : cat.schuifsystemen[i % 7];

        EXPECT_EQ(current->apply(c), std::vector<std::string>{});
        // code() is made from what the scene holds, so a choice that did not get applied is caught
        // here and not blamed on the code.
        EXPECT_EQ(current->capture(), c) << "applied as the taps would";
        const std::string code = current->code();
        // "DS-" is 3, three groups of five symbols are 15 and the two dashes between them 2: 20 in
        // all.
        ASSERT_EQ(code.size(), 20u) << code;
        const ConfigurationReading read = readConfiguration(code, cat);
        ASSERT_TRUE(read.configuration) << code << ": " << read.error;
        EXPECT_EQ(*read.configuration, c) << code;
    }
}

TEST_F(MainSceneCodes, OpeningACodeShowsItsDoorAndABadCodeChangesNothing) {
    const ConfigurationCatalogue cat = current->catalogue();
    DoorConfiguration wanted{"Kestrel", "Kestrel_CanaleMat", "Antraciet", "Lyra_chroom", "rechts", false, "", {830, 2115}};
    // Made from the catalogue without applying the configuration, so it is left to openCode to
    // bring that door on show.
    const std::string code = configurationCode(wanted, cat);

    const DoorConfiguration before = current->capture();
    EXPECT_NE(current->openCode("DS-00000-00000-00000"), "");
    EXPECT_EQ(current->capture(), before);

    EXPECT_EQ(current->openCode(code), "");
    EXPECT_EQ(current->capture(), wanted);
}

std::string withSymbol(std::string code, size_t at, char symbol) {
    code[at] = symbol;
    return code;
}

TEST(ConfigurationCode, EveryOneSymbolTypoIsRefused) {
    // The 32 symbols of a code; I, L, O and U are not among them.
    constexpr std::string_view alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (std::uint32_t seed : {1u, 77u, 4242u, 900001u}) {
        // The remainders keep the fields within bounds and vary them. Seed 77 gives 77, 78, false,
        // false, 0, 5 and 1 after the identifier.
        const CodeFields fields{catalogueId("Serie/" + std::to_string(seed), kDoorIdBits), seed % 30000, seed % 20000 + 1,
                                seed % 2 == 0, seed % 3 == 0, int(seed % 7), int(seed % 6), int(seed % 4)};
        const std::string code = encodeConfigurationCode(fields);
        ASSERT_EQ(readConfigurationCode(code).fields, fields) << code;
        // Starts past "DS-". With the dashes skipped, 15 places times 31 other symbols make 465
        // typos for each seed, and each has to come back with a message.
        for (size_t at = 3; at < code.size(); ++at) {
            if (code[at] == '-') continue;
            for (char typo : alphabet) {
                if (typo == code[at]) continue;
                const CodeReading read = readConfigurationCode(withSymbol(code, at, typo));
                EXPECT_FALSE(read.fields) << withSymbol(code, at, typo) << " from " << code;
                EXPECT_NE(read.error, "");
            }
        }
    }
}

TEST(ConfigurationCode, TypedFormsAndTheirFaults) {
    const CodeFields fields{catalogueId("Morrow/Morrow_E01", kDoorIdBits), 17, 4000, true, false, 0, 2, 3};
    const std::string code = encodeConfigurationCode(fields); // "DS-...."
    std::string lower = code;
    // The cast is needed because tolower is undefined for negative values other than EOF, and a
    // plain char can be negative.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Takes off the prefix and the dashes, which a person may leave out when typing; the 15
    // symbols remain.
    std::string bare = code.substr(3);
    bare.erase(std::remove(bare.begin(), bare.end(), '-'), bare.end());
    std::string readOut = bare; // 0 and 1 read out as the letters
    for (char& c : readOut) c = c == '0' ? 'O' : c == '1' ? 'l' : c;

    struct Case {
        std::string typed;
        bool opens;
        std::string message; // part of the message when refused
    };
    // The length counts symbols without prefix and dashes: a code short of its last one has 14,
    // one with a "7" added 16. 'U' at index 5 replaces the third symbol. The last entry is a
    // well-formed code with the same fields, refused for its version 2.
    const std::vector<Case> cases = {
        {code, true, ""},
        {lower, true, ""},                                  // either case
        {"  " + bare.substr(0, 5) + " " + bare.substr(5), true, ""}, // blanks, no prefix
        {readOut, true, ""},                                // O for 0, l for 1
        {"", false, "Typ de code"},
        {"DS-", false, "Typ de code"},
        {code.substr(0, code.size() - 1), false, "heeft er 14"},
        {code + "7", false, "heeft er 16"},
        {withSymbol(code, 5, 'U'), false, "'U' komt in geen code voor"},
        {encodeConfigurationCode(fields, 2), false, "andere versie"},
    };
    for (const Case& c : cases) {
        const CodeReading read = readConfigurationCode(c.typed);
        EXPECT_EQ(read.fields.has_value(), c.opens) << "'" << c.typed << "': " << read.error;
        if (c.opens) EXPECT_EQ(read.fields, fields) << c.typed;
        else EXPECT_NE(read.error.find(c.message), std::string::npos) << "'" << c.typed << "': " << read.error;
    }
}

TEST(ConfigurationCode, AnEntryTheCatalogueNoLongerHasIsRefusedByItsKind) {
    // In order: doors with their own size, beslag, kleuren and schuifsystemen.
    const ConfigurationCatalogue cat{{{"Linden", "Linden_VTN2", {830, 2115}}, {"Morrow", "Morrow_E01", {880, 2015}}},
                                     {"Lyra_chroom", "Cubo_inox"},
                                     {"Zuiverwit", "Antraciet"},
                                     {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"}};
    const DoorConfiguration known{"Morrow", "Morrow_E01", "Antraciet", "Cubo_inox", "links", true, "Tarn", {730, 2315}};
    ASSERT_EQ(readConfiguration(configurationCode(known, cat), cat).configuration, known);
    DoorConfiguration own = known;
    own.maat = {880, 2015}; // the door's own, which is not a common size
    ASSERT_EQ(readConfiguration(configurationCode(own, cat), cat).configuration, own);

    struct Case {
        const char* what;
        DoorConfiguration configuration;
        std::string message;
    };
    // Changes a copy, so each case built with it differs from the known configuration in one
    // choice and the refusal can be traced to that one.
    auto with = [&](auto change) {
        DoorConfiguration c = known;
        change(c);
        return c;
    };
    // Writing a code works for names the catalogue lacks; it is the reader that refuses them. A
    // door's identifier is made from "serie/door", so Morrow_E01 under Linden is as unknown as a
    // renamed door.
    const std::vector<Case> cases = {
        {"a renamed door", with([](auto& c) { c.door = "Morrow_E02"; }), "De deur van deze code (nummer " +
                                                                             codeSymbols(catalogueId("Morrow/Morrow_E02", kDoorIdBits), kDoorIdBits)},
        {"a door moved to another series", with([](auto& c) { c.serie = "Linden"; }), "De deur van deze code"},
        {"a removed handle", with([](auto& c) { c.beslag = "Lyra_messing"; }), "Het beslag van deze code (nummer " +
                                                                                 codeSymbols(catalogueId("Lyra_messing", kBeslagIdBits), kBeslagIdBits)},
        {"a removed colour", with([](auto& c) { c.kleur = "Oranje"; }), "De kleur van deze code"},
    };
    for (const Case& c : cases) {
        const ConfigurationReading read = readConfiguration(configurationCode(c.configuration, cat), cat);
        EXPECT_FALSE(read.configuration) << c.what;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
        EXPECT_NE(read.error.find("staat niet meer in de catalogus"), std::string::npos) << c.what;
    }
    EXPECT_EQ(configurationCode(with([](auto& c) { c.door.clear(); }), cat), "") << "no door, no code";
}

} // namespace
} // namespace ds
