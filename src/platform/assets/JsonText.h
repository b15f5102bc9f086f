#pragma once
// Parses the JSON text of an asset file (comments allowed). Every failure, a number overflow such as
// 1e400 included, comes back as an error text, never as an exception.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace ds {

// False with error set to the parser's message when the text is not valid JSON.
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

} // namespace ds
