#include "sharing/ConfigurationCode.h"

#include <array>

namespace ds {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kSymbolBits = 5;
constexpr int kBase = 32;
constexpr int kFlagBits = 5;
constexpr int kPayloadBits = kSymbolBits + kDoorIdBits + kBeslagIdBits + kColourIdBits + kFlagBits;
constexpr int kPayloadSymbols = kPayloadBits / kSymbolBits;
constexpr int kSymbols = kPayloadSymbols + 1;
static_assert(kPayloadBits % kSymbolBits == 0, "the payload fills whole symbols");
static_assert(kPayloadBits <= 64, "the payload fits one word");

constexpr std::string_view kPrefix = "DS-";

// The value of a typed symbol, -1 when no code has it. Read-out confusions count as the symbol meant.
int symbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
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
    return 1 + h % span;
}

std::string codeSymbols(std::uint32_t value, int bits) {
    std::string out;
    for (int shift = (bits + kSymbolBits - 1) / kSymbolBits * kSymbolBits - kSymbolBits; shift >= 0; shift -= kSymbolBits)
        out += kAlphabet[(value >> shift) & mask(kSymbolBits)];
    return out;
}

std::string encodeConfigurationCode(const CodeFields& f, int version) {
    std::uint64_t bits = static_cast<std::uint64_t>(version) & mask(kSymbolBits);
    auto put = [&bits](std::uint64_t value, int width) { bits = (bits << width) | (value & mask(width)); };
    put(f.door, kDoorIdBits);
    put(f.beslag, kBeslagIdBits);
    put(f.colour, kColourIdBits);
    put(f.rechts ? 1 : 0, 1);
    put(f.sliding ? 1 : 0, 1);
    put(static_cast<std::uint64_t>(f.system), 3);

    std::array<int, kSymbols> values{};
    for (int i = kPayloadSymbols - 1; i >= 0; --i, bits >>= kSymbolBits) values[i] = static_cast<int>(bits & mask(kSymbolBits));
    values[kPayloadSymbols] = (kBase - luhnSum(values.data(), kPayloadSymbols, true)) % kBase;

    std::string out(kPrefix);
    for (int i = 0; i < kSymbols; ++i) {
        if (i == 4 || i == 8) out += '-';
        out += kAlphabet[values[i]];
    }
    return out;
}

CodeReading readConfigurationCode(std::string_view text) {
    std::string symbols;
    for (char c : text)
        if (c != ' ' && c != '-' && c != '\t') symbols += c;
    if (symbols.size() >= 2 && (symbols[0] == 'D' || symbols[0] == 'd') && (symbols[1] == 'S' || symbols[1] == 's'))
        symbols.erase(0, 2);
    if (symbols.empty()) return {{}, "Typ een code, zoals " + encodeConfigurationCode({}) + "."};

    std::array<int, kSymbols> values{};
    for (size_t i = 0; i < symbols.size(); ++i) {
        const int v = symbolValue(symbols[i]);
        if (v < 0) return {{}, std::string("Het teken '") + symbols[i] + "' komt in geen code voor."};
        if (i < values.size()) values[i] = v;
    }
    if (symbols.size() != kSymbols)
        return {{}, "Een code heeft " + std::to_string(kSymbols) + " tekens na DS-, deze heeft er " +
                        std::to_string(symbols.size()) + "."};
    if (luhnSum(values.data(), kSymbols, false) != 0) return {{}, "Deze code klopt niet: er is een teken verkeerd getypt."};
    if (values[0] != kCodeVersion)
        return {{}, "Deze code hoort bij een andere versie van de app (codeversie " + std::to_string(values[0]) +
                        "); vraag een nieuwe code."};

    std::uint64_t bits = 0;
    for (int i = 0; i < kPayloadSymbols; ++i) bits = (bits << kSymbolBits) | static_cast<std::uint64_t>(values[i]);
    auto take = [&bits](int width) {
        const std::uint64_t v = bits & mask(width);
        bits >>= width;
        return v;
    };
    CodeFields f;
    f.system = static_cast<int>(take(3));
    f.sliding = take(1) != 0;
    f.rechts = take(1) != 0;
    f.colour = static_cast<std::uint32_t>(take(kColourIdBits));
    f.beslag = static_cast<std::uint32_t>(take(kBeslagIdBits));
    f.door = static_cast<std::uint32_t>(take(kDoorIdBits));
    if (f.system > kSlidingSystems) return {{}, "Deze code klopt niet: ze noemt een schuifsysteem dat niet bestaat."};
    return {f, {}};
}

} // namespace ds
