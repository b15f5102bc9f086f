/*
 * Limits message text by byte count, so multi-byte text is cut after fewer characters.
 */
#include "platform/text/Quoted.h"

namespace ds {

std::string shortened(std::string_view text) {
    if (text.size() <= kQuotedLength) return std::string(text);
    // A 61-byte ASCII text keeps 57 bytes plus the dots.
    size_t cut = kQuotedLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut; // not inside a character
    return std::string(text.substr(0, cut)) + "...";
}

std::string quote(std::string_view text) { return '\'' + shortened(text) + '\''; }

} // namespace ds
