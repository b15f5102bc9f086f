// The last configuration comes back at the next start, whatever the store holds of it; kept
// configurations stay in the store, at most a hundred.
#include "platform/core/Log.h"
#include "sharing/ConfigurationStore.h"
#include "sharing/MainSceneFixture.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// The data folder belongs to the fixture and outlives the engine that start() makes, so a second
// start() inside a test stands for the next launch on the same data.
class ConfigurationRestore : public test::MainSceneFixture {};

// Filled by position: serie, door, kleur, beslag, draairichting, schuifdeur, schuifsysteem, then
// width and height in millimetres. Reordering the fields of DoorConfiguration would shift these
// values.
const DoorConfiguration kMorrow{"Morrow", "Morrow_E01", "Antraciet", "Lyra_chroom", "rechts", false, "", {830, 2115}};

TEST_F(ConfigurationRestore, EachChoiceIsStoredAsItChangesAndComesBackAtTheNextStart) {
    start();
    EXPECT_EQ(current->capture().door, standingDoor(current->capture().serie)) << "the series' door stands at a first start";
    current->apply(kMorrow);
    engine->step();
    // Read through a new ConfigurationStore object, so the comparison is with what the settings
    // hold, and one frame has to be enough to get it there.
    EXPECT_EQ(ConfigurationStore(settings()).loadLast(), kMorrow) << "stored in the frame it changed";

    // a sliding door with its system, chosen after the first choices
    DoorConfiguration sliding = kMorrow;
    sliding.schuifdeur = true;
    sliding.schuifsysteem = "Tarn";
    current->apply(sliding);
    engine->step();
    EXPECT_EQ(ConfigurationStore(settings()).loadLast(), sliding) << "a later change is stored too";

    // The running engine is destroyed before the next is made, so the sliding door can only come
    // back from the settings. The log is not cleared in between, so the warning count below covers
    // both starts.
    start();
    EXPECT_EQ(current->capture(), sliding);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(ConfigurationRestore, MissingAndRenamedEntriesKeepTheirDefaultsAndLoseNothingElse) {
    start();
    const DoorConfiguration defaults = current->capture();

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;
        DoorConfiguration expected; // an empty door: the one that stands for the series
        std::string warning; // empty: no warning
    };
    DoorConfiguration seriesOnly = defaults;
    seriesOnly.serie = "Kestrel";
    seriesOnly.door = "";
    // Neither renamed case stores breedte, hoogte or schuifdeur, yet both expect kMorrow's 830,
    // 2115 and false, so the start itself has to arrive at those values.
    DoorConfiguration renamedDoor = kMorrow;
    renamedDoor.door = ""; // the series' own
    DoorConfiguration renamedColour = kMorrow;
    renamedColour.kleur = defaults.kleur;
    const std::vector<Case> cases = {
        // a store from before the other choices were kept
        {"only a series", {{"configuratie.serie", "Kestrel"}}, seriesOnly, ""},
        {"a renamed door",
         {{"configuratie.serie", "Morrow"}, {"configuratie.deur", "Morrow_E99"}, {"configuratie.kleur", "Antraciet"},
          {"configuratie.beslag", "Lyra_chroom"}, {"configuratie.draairichting", "rechts"}},
         renamedDoor, "deur \"Morrow/Morrow_E99\""},
        {"a renamed colour",
         {{"configuratie.serie", "Morrow"}, {"configuratie.deur", "Morrow_E01"}, {"configuratie.kleur", "Roze"},
          {"configuratie.beslag", "Lyra_chroom"}, {"configuratie.draairichting", "rechts"}},
         renamedColour, "kleur \"Roze\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended by storing a complete configuration; a key left over from it
        // would fill the very gap this case is about.
        for (const std::string& key : settings().keysWithPrefix("configuratie.")) settings().deleteKey(key);
        settings().setStrings(c.stored);
        log.clear();
        start();
        DoorConfiguration expected = c.expected;
        // standingDoor() asks the running scene, so the name can only be looked up after start().
        // For the unknown Morrow_E99 this becomes the door Morrow shows by itself.
        if (expected.door.empty()) expected.door = standingDoor(expected.serie);
        EXPECT_EQ(current->capture(), expected);
        std::vector<std::string> warnings;
        for (const LogEntry& e : log.entries())
            if (e.level == LogLevel::Warning) warnings.push_back(e.message);
        if (c.warning.empty()) {
            EXPECT_EQ(warnings, std::vector<std::string>{});
        } else {
            ASSERT_EQ(warnings.size(), 1u) << "one line";
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
        engine->step();
        EXPECT_EQ(ConfigurationStore(settings()).loadLast(), expected) << "what is shown is stored again";
    }
}

// Needs no scene or data folder. The settings are declared before the store because the store is
// constructed from them and must be destroyed first.
class KeptConfigurations : public ::testing::Test {
protected:
    SettingsStore settings{":memory:"};
    ConfigurationStore store{settings};
};

TEST_F(KeptConfigurations, KeptInOrderRenamedRemovedAndAtMostAHundred) {
    std::string error;
    // A kept configuration is one text with a field per line, so a line break left in the name
    // would push "boven" into the place of the series.
    const std::string first = store.keep("Voordeur\nboven", kMorrow, error);
    DoorConfiguration second = kMorrow;
    second.schuifdeur = true;
    second.schuifsysteem = "Cobalt";
    store.keep("Keuken", second, error);
    auto kept = store.kept();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, "Voordeur boven") << "one line";
    EXPECT_EQ(kept[0].configuration, kMorrow);
    EXPECT_EQ(kept[1].configuration, second);

    store.rename(first, "Hal");
    store.remove(kept[1].key);
    kept = store.kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "Hal");
    EXPECT_EQ(kept[0].configuration, kMorrow);

    // Hal is already there, so i from 1 to 99 brings the total to exactly 100, and the next keep()
    // is the first one over the limit.
    for (int i = 1; i < 100; ++i) ASSERT_NE(store.keep("deur " + std::to_string(i), kMorrow, error), "") << i;
    EXPECT_EQ(store.keep("te veel", kMorrow, error), "");
    EXPECT_NE(error.find("100"), std::string::npos) << error;
    kept = store.kept();
    ASSERT_EQ(kept.size(), 100u) << "the hundred stay, nothing is dropped";
    EXPECT_EQ(kept.front().name, "Hal");
    EXPECT_EQ(kept.back().name, "deur 99") << "in the order they were kept";

    // Removing one makes room again, and the new entry joins at the back, not in the place Hal had
    // at the front.
    store.remove(kept.front().key);
    EXPECT_NE(store.keep("weer plaats", kMorrow, error), "");
    EXPECT_EQ(store.kept().back().name, "weer plaats");
}

// What earlier versions stored reads back the same, and is written the same way again.
TEST_F(KeptConfigurations, TheStoredTextsStayAsEarlierVersionsWroteThem) {
    // The empty line after "nee" is the sliding system: it is written even when there is none, so
    // that 830 and 2115 stay on lines nine and ten.
    const std::string keptText = "Hal\nMorrow\nMorrow_E01\nAntraciet\nLyra_chroom\nrechts\nnee\n\n830\n2115";
    settings.setString("bewaard.000007", keptText);
    const std::optional<KeptConfiguration> kept = store.find("bewaard.000007");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "Hal");
    EXPECT_EQ(kept->configuration, kMorrow);
    store.rename("bewaard.000007", "Hal");
    EXPECT_EQ(settings.getString("bewaard.000007"), keptText);

    settings.setString("bewaard.000008", "Oud\nMorrow\nMorrow_E01"); // from before the other choices were kept
    // Absent lines read as empty texts, "links", false and a size of 0 by 0. kMorrow has "rechts",
    // so the direction here is the reader's own fallback.
    EXPECT_EQ(store.find("bewaard.000008")->configuration,
              (DoorConfiguration{"Morrow", "Morrow_E01", "", "", "links", false, "", {0, 0}}));

    DoorConfiguration sliding = kMorrow;
    sliding.schuifdeur = true;
    sliding.schuifsysteem = "Tarn";
    store.saveLast(sliding);
    const std::vector<std::pair<std::string, std::string>> last = {
        {"serie", "Morrow"}, {"deur", "Morrow_E01"}, {"kleur", "Antraciet"}, {"beslag", "Lyra_chroom"},
        {"draairichting", "rechts"}, {"schuifdeur", "ja"}, {"schuifsysteem", "Tarn"}, {"breedte", "830"}, {"hoogte", "2115"}};
    for (const auto& [key, text] : last) EXPECT_EQ(settings.getString("configuratie." + key), text) << key;
    // The count catches an extra key that the list above does not name.
    EXPECT_EQ(settings.keysWithPrefix("configuratie.").size(), last.size());
    EXPECT_EQ(store.loadLast(), sliding);
}

} // namespace
} // namespace ds
