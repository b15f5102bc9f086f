#pragma once
#include <string>
#include <string_view>

namespace ds {

// Decodes UTF-8; malformed bytes (overlong forms, surrogates, cut sequences) become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
// True when the text is well-formed UTF-8 throughout (the forms decodeUtf8 replaces are not).
bool isUtf8(std::string_view text);

} // namespace ds
