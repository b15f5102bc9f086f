#include "platform/text/Utf8.h"

namespace ds {

namespace {

// The length of the well-formed sequence at s[i] and its code point in cp; 0 when malformed
// (overlong forms, surrogates, cut sequences, beyond U+10FFFF).
size_t decodeOne(const unsigned char* s, size_t n, size_t i, char32_t& cp) {
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000}; // shorter forms are malformed
    const unsigned char c = s[i];
    const int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= n) return 0;
    cp = char32_t(c & (0x7f >> (extra ? extra + 1 : 0)));
    for (int k = 1; k <= extra; ++k) {
        if ((s[i + k] & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (s[i + k] & 0x3f);
    }
    if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return size_t(extra) + 1;
}

} // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = decodeOne(s, text.size(), i, cp);
        out.push_back(length ? cp : char32_t(0xfffd));
        i += length ? length : 1;
    }
    return out;
}

bool isUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = decodeOne(s, text.size(), i, cp);
        if (!length) return false;
        i += length;
    }
    return true;
}

} // namespace ds
