/*
 * Translates a configuration of names into a code and back, both ways through CodeFields. Doors,
 * hardware and colours travel as identifiers that catalogueId derives from their names, and
 * reading searches the catalogue for the name with the same identifier. Sizes and sliding systems
 * travel as list positions counted from 1, with 0 for none or the door's own. Existing codes
 * therefore depend on the order of the common sizes and of the sliding systems, and on the
 * spelling of the other names.
 */
#include "sharing/DoorConfiguration.h"

#include "sharing/ConfigurationCode.h"

#include <map>

namespace ds {
namespace {

// Joins both names so that doors called A in two series get different keys. Writing, reading and
// the clash check must build the key the same way.
std::string doorKey(const std::string& serie, const std::string& door) { return serie + "/" + door; }

// 1 + the position of mm in the list; 0 (the door's own) when it is not a common size.
int sizeNumber(int mm, const std::vector<int>& common) {
    // With common sizes 830 and 880, 880 gives 2, and readConfiguration takes entry 2 - 1 again.
    for (size_t i = 0; i < common.size(); ++i)
        if (common[i] == mm) return static_cast<int>(i) + 1;
    return 0;
}

int systemNumber(const std::string& name, const ConfigurationCatalogue& catalogue) {
    // The second bound keeps the result at or below kSlidingSystems, however long the catalogue's
    // list is.
    for (size_t i = 0; i < catalogue.schuifsystemen.size() && i < size_t(kSlidingSystems); ++i)
        if (catalogue.schuifsystemen[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

// The name in names whose identifier is id; null when none.
const std::string* named(const std::vector<std::string>& names, std::uint32_t id, int bits) {
    // The first match wins. The result points into names, so it holds only as long as that vector
    // is unchanged.
    for (const std::string& n : names)
        if (catalogueId(n, bits) == id) return &n;
    return nullptr;
}

void clashesOf(const std::vector<std::string>& names, int bits, const char* kind, std::vector<std::string>& out) {
    // Keeps the first name met for each identifier. A repeat of the same name is no clash; three
    // different names with one identifier give two lines, both against the first.
    std::map<std::uint32_t, std::string> seen;
    for (const std::string& n : names) {
        auto [at, fresh] = seen.emplace(catalogueId(n, bits), n);
        if (!fresh && at->second != n) out.push_back(std::string(kind) + " " + at->second + " = " + kind + " " + n);
    }
}

} // namespace

std::string configurationCode(const DoorConfiguration& c, const ConfigurationCatalogue& catalogue) {
    if (c.serie.empty() || c.door.empty()) return {};
    CodeFields f;
    f.door = catalogueId(doorKey(c.serie, c.door), kDoorIdBits);
    f.beslag = catalogueId(c.beslag, kBeslagIdBits);
    f.colour = catalogueId(c.kleur, kColourIdBits);
    // Everything but "links" counts as right, an empty string included, and reads back as
    // "rechts".
    f.rechts = c.draairichting != "links";
    f.sliding = c.schuifdeur;
    f.system = systemNumber(c.schuifsysteem, catalogue);
    f.width = sizeNumber(c.maat.width, commonDoorWidths());
    f.height = sizeNumber(c.maat.height, commonDoorHeights());
    return encodeConfigurationCode(f);
}

ConfigurationReading readConfiguration(std::string_view code, const ConfigurationCatalogue& catalogue) {
    const CodeReading read = readConfigurationCode(code);
    // A code that does not decode stops here with the decoder's own message, before the catalogue
    // is consulted.
    if (!read.fields) return {{}, read.error};
    const CodeFields& f = *read.fields;
    auto unknown = [](const char* what, std::uint32_t id, int bits) {
        return ConfigurationReading{{}, std::string(what) + " van deze code (nummer " + codeSymbols(id, bits) +
                                            ") staat niet meer in de catalogus."};
    };

    // Must come before the indexing below: with n common sizes, 0 to n are valid. A negative
    // number becomes huge in the cast and is refused too.
    if (size_t(f.width) > commonDoorWidths().size() || size_t(f.height) > commonDoorHeights().size())
        return {{}, "Deze code klopt niet: ze noemt een maat die niet bestaat."};
    DoorConfiguration c;
    const CatalogueDoor* door = nullptr;
    for (const CatalogueDoor& d : catalogue.doors)
        if (catalogueId(doorKey(d.serie, d.door), kDoorIdBits) == f.door) door = &d;
    if (!door) return unknown("De deur", f.door, kDoorIdBits);
    c.serie = door->serie;
    c.door = door->door;
    // Number 3 takes the entry at index 2, and 0 the catalogue size of the door. A configuration
    // kept as 0 by 0 thus comes back with real millimetres.
    c.maat.width = f.width ? commonDoorWidths()[size_t(f.width) - 1] : door->size.width;
    c.maat.height = f.height ? commonDoorHeights()[size_t(f.height) - 1] : door->size.height;
    if (f.beslag != 0) {
        const std::string* beslag = named(catalogue.beslag, f.beslag, kBeslagIdBits);
        if (!beslag) return unknown("Het beslag", f.beslag, kBeslagIdBits);
        c.beslag = *beslag;
    }
    if (f.colour != 0) {
        const std::string* kleur = named(catalogue.kleuren, f.colour, kColourIdBits);
        if (!kleur) return unknown("De kleur", f.colour, kColourIdBits);
        c.kleur = *kleur;
    }
    if (f.system != 0) {
        // Numbers run from 1 to the length of the list; the 5 is the bit width used to print the
        // number in the message.
        if (size_t(f.system) > catalogue.schuifsystemen.size()) return unknown("Het schuifsysteem", std::uint32_t(f.system), 5);
        c.schuifsysteem = catalogue.schuifsystemen[size_t(f.system) - 1];
    }
    c.draairichting = f.rechts ? "rechts" : "links";
    c.schuifdeur = f.sliding;
    return {c, {}};
}

std::vector<std::string> identifierClashes(const ConfigurationCatalogue& catalogue) {
    std::vector<std::string> doors, out;
    // Doors are compared by their joined key, as that is what the code identifies. The kinds are
    // checked apart because each has its own field in the code.
    for (const CatalogueDoor& d : catalogue.doors) doors.push_back(doorKey(d.serie, d.door));
    clashesOf(doors, kDoorIdBits, "door", out);
    clashesOf(catalogue.beslag, kBeslagIdBits, "hardware", out);
    clashesOf(catalogue.kleuren, kColourIdBits, "colour", out);
    return out;
}

} // namespace ds
