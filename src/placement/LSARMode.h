#pragma once
// The tools of the fallback (LSAR) arrangement.
#include "platform/reflection/EnumNames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ds {

enum class LSARMode : std::int32_t { none = 0, placing = 1, move = 2, rotate = 3, scale = 4 };

template <> struct EnumNames<LSARMode> {
    static std::vector<std::string> names() { return {"none", "placing", "move", "rotate", "scale"}; }
};

} // namespace ds
