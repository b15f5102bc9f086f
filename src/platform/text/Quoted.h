#pragma once
// Names and values from outside data in messages. Long ones are cut to at most 60 characters
// ("abc...", at a character boundary), so a 1 MiB name cannot bury the line.
#include <string>
#include <string_view>

namespace ds {

inline constexpr size_t kQuotedLength = 60;
std::string shortened(std::string_view text); // the text, or its start and "..."
std::string quote(std::string_view text);    // shortened, in single quotes: "'Morrow'"

} // namespace ds
