#pragma once
// For unordered maps keyed by std::string and looked up by std::string_view, without making a
// string per look-up: std::unordered_map<std::string, V, StringHash, std::equal_to<>>.
#include <cstddef>
#include <functional>
#include <string_view>

namespace ds {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace ds
