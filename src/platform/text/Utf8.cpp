/*
 * Turns UTF-8 bytes into code points in one forward pass, so the result has at most one code point
 * per input byte.
 */
#include "platform/text/Utf8.h"

namespace ds {

std::u32string decodeUtf8(std::string_view text) {
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000}; // shorter forms are malformed
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        const int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
        bool ok = extra >= 0 && i + size_t(extra) < n;
        // The mask strips the length bits from the lead byte: 0x7f >> 2 is 0x1f, so 0xC3 0xA9
        // starts at 3 and ends as (3 << 6) | 0x29 = 0xE9.
        char32_t cp = ok ? char32_t(c & (0x7f >> (extra ? extra + 1 : 0))) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xc0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        ok = ok && cp >= kSmallest[extra] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
        out.push_back(ok ? cp : char32_t(0xfffd));
        // A failure moves on by one byte only, so a valid character straight after a broken lead
        // byte is still decoded.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

} // namespace ds
