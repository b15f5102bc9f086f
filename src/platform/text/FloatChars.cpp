#include "platform/text/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ds {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithNoCase(const char* first, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (size_t(last - first) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if ((first[i] | 0x20) != word[i]) return false;
    return true;
}

// The end of the longest prefix in the standard's general form ("-1.5e3", "inf", "nan(x)"), or
// first when there is none.
const char* scanNumber(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithNoCase(p, last, "infinity")) return p + 8;
    if (startsWithNoCase(p, last, "inf")) return p + 3;
    if (startsWithNoCase(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            for (++q; q != last && (isDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_');) ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digitsStart = p;
    while (p != last && isDigit(*p)) ++p;
    bool anyDigit = p != digitsStart;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p)) ++p;
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && isDigit(*q)) ++q;
        if (q != exponent) p = q;
    }
    return p;
}

std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
    if (size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace

std::from_chars_result portableFloatFromChars(const char* first, const char* last, float& value) {
    const char* end = scanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end); // strtof needs the terminating zero
    errno = 0;
    const float parsed = std::strtof(text.c_str(), nullptr);
    // a subnormal result is a value; only overflow to infinity and underflow to zero are out of range
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

std::to_chars_result portableFloatToChars(char* first, char* last, float value) {
    if (std::isnan(value)) return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return copyOut(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0) return copyOut(first, last, std::signbit(value) ? "-0" : "0");
    // the fewest significant digits that read back as the same float
    char scientific[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    // "-d.ddde±x" into its sign, digits and exponent, then the shorter of the two forms, fixed on a tie
    const bool negative = scientific[0] == '-';
    const char* e = std::strchr(scientific, 'e');
    std::string mantissa;
    for (const char* p = scientific + (negative ? 1 : 0); p != e; ++p)
        if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(e + 1);
    const std::string sign = negative ? "-" : "";

    std::string sci = sign + mantissa.substr(0, 1);
    if (mantissa.size() > 1) sci += '.' + mantissa.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += exponentText;

    std::string fixed;
    const int pointAt = exponent + 1; // digits before the decimal point
    if (pointAt <= 0) fixed = "0." + std::string(size_t(-pointAt), '0') + mantissa;
    else if (size_t(pointAt) >= mantissa.size()) {
        // a whole number is written with its exact digits, not the shortest ones padded with zeros
        char whole[48];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
        fixed = whole;
    }
    else fixed = mantissa.substr(0, size_t(pointAt)) + "." + mantissa.substr(size_t(pointAt));
    fixed = sign + fixed;
    return copyOut(first, last, sci.size() < fixed.size() ? sci : fixed);
}

#ifdef __cpp_lib_to_chars
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return portableFloatFromChars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, float value) {
    return portableFloatToChars(first, last, value);
}
#endif

} // namespace ds
