/*
 * Compares the portable float reader and writer with std::from_chars and std::to_chars, which
 * serve as the reference. Reading must agree on the value, the error code and the number of
 * characters used; writing must agree on the text.
 */
#include "platform/text/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace ds {
namespace {

// The C-library forms stand in for the standard's where it lacks float support: they must read and
// write exactly as the standard's do.
TEST(FloatChars, PortableReadingMatchesTheStandard) {
    const char* inputs[] = {
        "0", "1", "-2.5", "0.9", "2.1,0.04", // stops at the comma
        "1e6", "1E-3", "1.5e+2x", "1e", "1e+", ".5", "5.", ".", "-", "+1", " 1", "", "abc",
        "0x1p3",                             // hexadecimal is not the general form: reads "0"
        "inf", "-Infinity", "infinit", "nan", "nan(123)", "nan(", "1e39", "-1e39", "1e-50", "1e-40",
        "3.4028235e38", "1.17549435e-38", "123456789012345678901234567890", "0.000000000000000000000001",
    };
    for (const char* input : inputs) {
        const char* last = input + std::strlen(input);
        // Both start at 42 because std::from_chars leaves its target alone on failure; the
        // portable reader must do the same.
        float standard = 42, portable = 42;
        const auto s = std::from_chars(input, last, standard);
        const auto p = portableFloatFromChars(input, last, portable);
        EXPECT_EQ(p.ptr - input, s.ptr - input) << '"' << input << '"';
        EXPECT_EQ(int(p.ec), int(s.ec)) << '"' << input << '"';
        // NaN has many bit patterns, so only its being NaN is compared. Other values are compared
        // by bits, which tells -0.0 from 0.0.
        if (std::isnan(standard)) EXPECT_TRUE(std::isnan(portable)) << input;
        else EXPECT_EQ(std::bit_cast<uint32_t>(portable), std::bit_cast<uint32_t>(standard)) << '"' << input << '"';
    }
}

using FloatWriter = std::to_chars_result (*)(char*, char*, float);
const FloatWriter standardWriter = [](char* first, char* last, float v) { return std::to_chars(first, last, v); };

// The writers add no terminating zero, so the text ends at r.ptr; a failure becomes the word
// "error", which can be compared like other output.
std::string written(FloatWriter write, float value) {
    char buffer[64];
    const auto r = write(buffer, buffer + sizeof buffer, value);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : "error";
}

TEST(FloatChars, PortableWritingMatchesTheStandard) {
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 1.5f, 10.0f, 100000.0f, 123456.0f, 1e7f, 1e-4f, 0.001f,
                            3.14159265f, 1.0f / 3.0f, 16777216.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,
                            INFINITY, -INFINITY, NAN};
    for (float v : values) EXPECT_EQ(written(portableFloatToChars, v), written(standardWriter, v)) << v;
    // a spread of bit patterns over every exponent, both signs
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x7f800000u / 4999) {
        // The step is 427,904, which gives 5000 patterns, tried with both signs. The loop stops
        // below 0x7f800000, the pattern of infinity.
        for (uint32_t sign : {0u, 0x80000000u}) {
            const float v = std::bit_cast<float>(bits | sign);
            ASSERT_EQ(written(portableFloatToChars, v), written(standardWriter, v)) << "bits " << bits;
        }
    }
}

TEST(FloatChars, WritingIntoTooSmallABufferFails) {
    // The text "3.14159" needs seven characters; the writer must report that and not cut it to
    // "3.1".
    char buffer[3];
    EXPECT_EQ(portableFloatToChars(buffer, buffer + sizeof buffer, 3.14159f).ec, std::errc::value_too_large);
}

} // namespace
} // namespace ds
