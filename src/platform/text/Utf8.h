#pragma once
#include <string>
#include <string_view>

namespace ds {

// Decodes UTF-8; malformed bytes (overlong forms, surrogates, cut sequences) become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

} // namespace ds
