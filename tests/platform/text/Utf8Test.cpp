/*
 * Runs decodeUtf8 and isUtf8 over one table of well-formed and malformed byte strings, so both are
 * held to the same idea of what is valid.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // In the malformed rows each bad byte gets a U+FFFD of its own: the cut-off e2 82 gives two,
    // not one for the whole sequence.
    const Case cases[] = {
        {"ascii", "Deur", U"Deur"},
        {"two bytes", "caf\xc3\xa9", U"caf\u00e9"},
        {"three bytes", "\xe2\x82\xac 5", U"\u20ac 5"},
        {"four bytes", "\xf0\x9f\x9a\xaa", U"\U0001F6AA"},
        {"lone continuation byte", "a\x80z", U"a\ufffdz"},
        {"truncated at the end", "a\xe2\x82", U"a\ufffd\ufffd"},
        {"overlong form", "\xc0\xaf", U"\ufffd\ufffd"},
        {"surrogate", "\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
        // well-formed exactly when nothing had to be replaced
        EXPECT_EQ(isUtf8(c.bytes), c.expected.find(U'\ufffd') == std::u32string::npos) << c.name;
    }
}

} // namespace
} // namespace ds
