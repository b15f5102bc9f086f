/*
 * Turns a door configuration's numeric fields into a short typed code and back. Encoding packs the
 * version and fields into a bit string, cuts it into 5-bit symbols and appends a check symbol.
 * Reading normalises the typed text, tests symbols, length, checksum and version in that order,
 * and only then unpacks the fields. Both directions walk one field list, so the layout cannot
 * differ between them. Names become numbers by a one-way hash, so a caller finds an entry again by
 * hashing its candidates' names.
 */
#include "sharing/ConfigurationCode.h"

#include <array>
#include <type_traits>
#include <vector>

namespace ds {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kSymbolBits = 5;
constexpr int kBase = 32;
// 5 + 20 + 16 + 16 + 5 + 8 = 70 bits, so 14 payload symbols and, with the check symbol, 15. The
// bare 5 is rechts (1), sliding (1) and system (3).
constexpr int kPayloadBits = kSymbolBits + kDoorIdBits + kBeslagIdBits + kColourIdBits + 5 + 2 * kSizeBits;
constexpr int kPayloadSymbols = kPayloadBits / kSymbolBits;
constexpr int kSymbols = kPayloadSymbols + 1;
constexpr int kGroup = 5; // symbols between dashes
static_assert(kPayloadBits % kSymbolBits == 0, "the payload fills whole symbols");

constexpr std::string_view kPrefix = "DS-";

// The value of a typed symbol, -1 when no code has it. Read-out confusions count as the symbol meant.
int symbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    // The position in the alphabet is the value; U is not in it and gives -1.
    const size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Luhn mod 32: from the right, every second value is doubled and its two base-32 digits added.
int luhnSum(const int* values, int count, bool doubleRightmost) {
    int sum = 0;
    bool doubled = doubleRightmost;
    for (int i = count - 1; i >= 0; --i) {
        int v = values[i];
        if (doubled) {
            v *= 2;
            // Keeps the result one base-32 digit: 20 doubles to 40, which is 1 and 8, so 9.
            v = v / kBase + v % kBase;
        }
        sum += v;
        doubled = !doubled;
    }
    return sum % kBase;
}

std::uint64_t mask(int bits) { return (std::uint64_t{1} << bits) - 1; }

} // namespace

std::uint32_t catalogueId(std::string_view name, int bits) {
    if (name.empty()) return 0;
    std::uint32_t h = 2166136261u; // FNV-1a: fixed, so ids never change between builds
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const std::uint32_t span = static_cast<std::uint32_t>(mask(bits));
    // The remainder is at most span - 1, so adding 1 keeps 0 free for "none". Different names can
    // share an identifier.
    return 1 + h % span;
}

std::string codeSymbols(std::uint32_t value, int bits) {
    std::string out;
    // Starts at the width rounded up to whole symbols: 16 bits give shifts 15, 10, 5 and 0, so
    // four symbols.
    for (int shift = (bits + kSymbolBits - 1) / kSymbolBits * kSymbolBits - kSymbolBits; shift >= 0; shift -= kSymbolBits)
        out += kAlphabet[(value >> shift) & mask(kSymbolBits)];
    return out;
}

// The fields in code order, each most significant bit first; the same list writes and reads.
template <class Visit> void eachField(Visit&& visit) {
    // Order and widths are the code's format: changing either makes codes already given out read
    // differently. The widths must add up to kPayloadBits less the version.
    visit(&CodeFields::door, kDoorIdBits);
    visit(&CodeFields::beslag, kBeslagIdBits);
    visit(&CodeFields::colour, kColourIdBits);
    visit(&CodeFields::rechts, 1);
    visit(&CodeFields::sliding, 1);
    visit(&CodeFields::system, 3);
    visit(&CodeFields::width, kSizeBits);
    visit(&CodeFields::height, kSizeBits);
}

std::string encodeConfigurationCode(const CodeFields& f, int version) {
    std::vector<int> bits;
    auto put = [&bits](std::uint64_t value, int width) {
        for (int b = width - 1; b >= 0; --b) bits.push_back(static_cast<int>((value >> b) & 1));
    };
    put(static_cast<std::uint64_t>(version), kSymbolBits);
    eachField([&](auto member, int width) { put(static_cast<std::uint64_t>(f.*member), width); });

    std::array<int, kSymbols> values{};
    for (int i = 0; i < kPayloadSymbols; ++i)
        for (int b = 0; b < kSymbolBits; ++b) values[i] = values[i] * 2 + bits[size_t(i * kSymbolBits + b)];
    // Doubling starts at the rightmost payload symbol because the check symbol will stand to its
    // right. The outer remainder turns 32 into 0 when the sum is already 0.
    values[kPayloadSymbols] = (kBase - luhnSum(values.data(), kPayloadSymbols, true)) % kBase;

    std::string out(kPrefix);
    for (int i = 0; i < kSymbols; ++i) {
        if (i > 0 && i % kGroup == 0) out += '-';
        out += kAlphabet[values[i]];
    }
    return out;
}

CodeReading readConfigurationCode(std::string_view text) {
    std::string symbols;
    for (char c : text)
        if (c != ' ' && c != '-' && c != '\t') symbols += c;
    // A current code typed without its prefix is not cut: it starts with the version symbol, 1,
    // not D.
    if (symbols.size() >= 2 && (symbols[0] == 'D' || symbols[0] == 'd') && (symbols[1] == 'S' || symbols[1] == 's'))
        symbols.erase(0, 2);
    if (symbols.empty()) return {{}, "Typ de code uit de gedeelde tekst: DS- en " + std::to_string(kSymbols) + " tekens."};

    std::array<int, kSymbols> values{};
    for (size_t i = 0; i < symbols.size(); ++i) {
        const int v = symbolValue(symbols[i]);
        if (v < 0) return {{}, std::string("Het teken '") + symbols[i] + "' komt in geen code voor."};
        // Longer input is still scanned, so a wrong character is reported before a wrong length.
        if (i < values.size()) values[i] = v;
    }
    if (symbols.size() != kSymbols)
        return {{}, "Een code heeft " + std::to_string(kSymbols) + " tekens na DS-, deze heeft er " +
                        std::to_string(symbols.size()) + "."};
    if (luhnSum(values.data(), kSymbols, false) != 0) return {{}, "Deze code klopt niet: er is een teken verkeerd getypt."};
    // Tested after the checksum, so a mistyped first symbol is not taken for another version.
    if (values[0] != kCodeVersion)
        return {{}, "Deze code hoort bij een andere versie van de app (codeversie " + std::to_string(values[0]) +
                        "); vraag een nieuwe code."};

    size_t at = kSymbolBits; // past the version
    auto take = [&values, &at](int width) {
        std::uint64_t v = 0;
        // Bit 5 is the top bit of symbol 1: 5 / 5 = 1, shifted by 4 - 0.
        for (int b = 0; b < width; ++b, ++at) v = v * 2 + static_cast<std::uint64_t>((values[at / kSymbolBits] >> (kSymbolBits - 1 - at % kSymbolBits)) & 1);
        return v;
    };
    CodeFields f;
    eachField([&](auto member, int width) { f.*member = static_cast<std::remove_reference_t<decltype(f.*member)>>(take(width)); });
    // Three bits can hold 7, one more than the last system.
    if (f.system > kSlidingSystems) return {{}, "Deze code klopt niet: ze noemt een schuifsysteem dat niet bestaat."};
    return {f, {}};
}

} // namespace ds
