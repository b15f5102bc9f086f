#pragma once
// The short code of a door configuration, to be read out and typed: "DS-" and 15 symbols of the
// 32-symbol alphabet 0-9 A-Z without I, L, O and U (so no symbol looks like another), in three
// groups of five. The symbols carry, 5 bits each, most significant first: the code's version, the
// door, hardware and colour identifiers, the opening and the size; the last symbol is a check
// symbol (Luhn mod 32) that refuses any one mistyped symbol and most swaps of two neighbours.
//
// Identifiers are taken from names (catalogueId), so a code stays valid while the catalogue grows
// and stops at once when an entry it names is renamed or removed. 0 stands for "none".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ds {

struct CodeFields {
    std::uint32_t door = 0;   // catalogueId("<series>/<door>", kDoorIdBits)
    std::uint32_t beslag = 0; // catalogueId(hardware item name, kBeslagIdBits)
    std::uint32_t colour = 0; // catalogueId(swatch name, kColourIdBits)
    bool rechts = false;      // turning direction other than "links"
    bool sliding = false;     // the sliding-door option is chosen
    int system = 0;           // 0 none, 1..6 the sliding systems in the chooser's order
    int width = 0;            // 0 the door's own, else 1 + the position in commonDoorWidths()
    int height = 0;           // 0 the door's own, else 1 + the position in commonDoorHeights()

    bool operator==(const CodeFields&) const = default;
};

inline constexpr int kCodeVersion = 1;
inline constexpr int kDoorIdBits = 20;
inline constexpr int kSizeBits = 4;
inline constexpr int kBeslagIdBits = 16;
inline constexpr int kColourIdBits = 16;
inline constexpr int kSlidingSystems = 6;

// A stable identifier of the name in [1, 2^bits - 1]; the same name gives the same number in every
// build. An empty name is 0 (none).
std::uint32_t catalogueId(std::string_view name, int bits);

// "DS-XXXXX-XXXXX-XXXXX". Fields out of range are cut to their width.
std::string encodeConfigurationCode(const CodeFields& fields, int version = kCodeVersion);

// The fields of a typed code, or a message for the user saying what is wrong with it. Letters
// of either case are accepted; blanks and dashes are ignored, and so are O, I and L read as 0, 1, 1.
struct CodeReading {
    std::optional<CodeFields> fields;
    std::string error; // set when fields is empty
};
CodeReading readConfigurationCode(std::string_view text);

// The code's symbols written as the users see them; "1K3M" for an identifier in messages.
std::string codeSymbols(std::uint32_t value, int bits);

} // namespace ds
