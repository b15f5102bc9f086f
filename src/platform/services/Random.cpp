#include "platform/services/Random.h"

#include <random>

namespace ds {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
} // namespace

float randomValue() {
    // 2^24 + 1 equally likely steps, so 1 itself can come up and every step is exact in a float
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> pick(0, kSteps);
    return static_cast<float>(pick(generator())) / static_cast<float>(kSteps);
}

void setRandomSeed(std::uint64_t seed) { generator().seed(seed); }

std::string newGuid() {
    std::uint64_t hi = generator()(), lo = generator()();
    hi = (hi & ~0xF000ull) | 0x4000ull;                      // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);      // variant 10xx
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        const std::uint64_t word = i < 16 ? hi : lo;
        out += kHex[(word >> (60 - 4 * (i % 16))) & 0xF];
    }
    return out;
}

} // namespace ds
