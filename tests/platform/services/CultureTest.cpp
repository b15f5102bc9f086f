/*
 * Tests Culture's rules for sorting, upper case, numbers and currency against exact expected
 * texts. The parameterised suites run one test for each row of their tables. Apart from the last
 * test, which reads Culture::current() and so depends on the DeviceProfile of the set-up in place,
 * the tests build a Culture from a locale name.
 */
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/Culture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ds {
namespace {

TEST(Culture, DutchCollationSortsAccentsWithTheirLetter) {
    const Culture nl("nl_NL");
    std::vector<std::string> names{"zeta", "Édith", "edith", "appel", "Eva", "éclair"};
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return nl.less(a, b); });
    // Accents and case only break ties: éclair comes before edith because c precedes d, while
    // edith and Édith have the same letters and so stand side by side.
    EXPECT_EQ(names, (std::vector<std::string>{"appel", "éclair", "edith", "Édith", "Eva", "zeta"}));
    // Comparing sort keys must give the same order as less(), and strictly, so no two neighbours
    // may share a key.
    for (size_t i = 0; i + 1 < names.size(); ++i)
        EXPECT_LT(nl.sortKey(names[i]), nl.sortKey(names[i + 1])) << names[i] << " sorts before " << names[i + 1];
    EXPECT_EQ(nl.sortKey("edith"), nl.sortKey("edith")) << "the same text, the same key";
    EXPECT_LT(nl.compare("Édith", "zeta"), 0);
    // In UTF-8 É starts with byte 0xC3, above z at 0x7A, and std::string compares bytes as
    // unsigned values.
    EXPECT_GT(std::string("Édith").compare("zeta"), 0) << "byte order would put it after z";
}

struct UpperCase {
    const char* locale;
    const char* text;
    const char* upper;
};

class CultureUpper : public ::testing::TestWithParam<UpperCase> {};

TEST_P(CultureUpper, UpperCasesInItsLocale) {
    EXPECT_EQ(Culture(GetParam().locale).toUpper(GetParam().text), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(Cases, CultureUpper,
                         ::testing::Values(UpperCase{"nl_NL", "édith straße", "ÉDITH STRASSE"},
                                           UpperCase{"nl_NL", "deur wit", "DEUR WIT"},
                                           UpperCase{"tr_TR", "kapı iç", "KAPI İÇ"},
                                           UpperCase{"en_US", "iç", "IÇ"}));

struct NumberCase {
    const char* locale;
    double value;
    int digits;
    const char* text;
};

class CultureNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CultureNumbers, FormatsWithGroupsAndExactFractionDigits) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(Culture(c.locale).formatNumber(c.value, c.digits), c.text);
}

// Values are rounded, not cut: 0.123456789 at 8 digits ends in 79, not 78. Missing digits are
// filled with zeros, so 1234567.5 at 2 digits ends in .50.
INSTANTIATE_TEST_SUITE_P(Cases, CultureNumbers,
                         ::testing::Values(NumberCase{"nl_NL", 0.123456789, 8, "0,12345679"},
                                           NumberCase{"nl_NL", 1234567.123456789, 8, "1.234.567,12345679"},
                                           NumberCase{"en_US", 0.123456789, 8, "0.12345679"},
                                           NumberCase{"en_US", 1234567.5, 2, "1,234,567.50"},
                                           NumberCase{"nl_NL", 1.0, 8, "1,00000000"},
                                           NumberCase{"nl_NL", 0.0, 8, "0,00000000"}));

// The sign, its place and the separators are the locale's; the spaces are plain ones.
TEST(CultureCurrency, FormatsInTheLocalesCurrencyFormat) {
    struct Case { const char* locale; double amount; const char* code; const char* text; };
    const Case cases[] = {
        {"nl_NL", 189, "EUR", "\u20ac 189,00"},
        {"nl_NL", 1234.5, "EUR", "\u20ac 1.234,50"},
        {"de_DE", 189, "EUR", "189,00 \u20ac"}, // the sign after the amount
        {"en_US", 1234.5, "USD", "$1,234.50"},
    };
    for (const Case& c : cases) EXPECT_EQ(Culture(c.locale).formatCurrency(c.amount, c.code), c.text) << c.locale;
}


TEST(Culture, CurrentFollowsTheDeviceProfile) {
    auto device = std::make_shared<DeviceProfile>();
    device->locale = "en_US";
    ScopedApplication app({.device = device});
    EXPECT_EQ(Culture::current().formatNumber(0.5, 1), "0.5");
    // Changed while the same set-up stays in place: current() must look at the profile again and
    // not keep its earlier answer.
    device->locale = "nl_NL";
    EXPECT_EQ(Culture::current().formatNumber(0.5, 1), "0,5");
}

} // namespace
} // namespace ds
