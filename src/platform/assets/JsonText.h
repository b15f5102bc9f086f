#pragma once
// Parses the JSON text of an asset file (comments allowed), whatever the bytes. Every failure comes
// back located, never as an exception: malformed text, a number overflow such as 1e400, a NUL byte,
// and nesting deeper than kMaxJsonDepth (deep values would exhaust the stack of whatever walks them).
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace ds {

constexpr int kMaxJsonDepth = 512; // of lists and objects inside one another

struct JsonTextError {
    size_t line = 1, column = 1; // where reading stopped, from 1
    std::string message;         // "syntax error while parsing object - unexpected ']'; expected '}'"
};

// False with error "parse error at line 3, column 19: ..." when the text is not valid JSON.
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// Keeps the keys in file order. A key an object holds twice is listed in duplicateKeys by its path
// from the root (keys, and list indexes as numbers); the later value replaces the earlier one.
bool parseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonTextError& error,
                   std::vector<std::vector<std::string>>& duplicateKeys);

} // namespace ds
