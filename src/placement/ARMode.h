#pragma once
// The placement modes of the one 3D door in the scene.
#include "platform/reflection/EnumNames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ds {

enum class ARMode : std::int32_t {
    LSARPlacing = 0,   // fallback: the door stands at the placing spot
    LSARConfirmed = 1, // fallback: the door stays where the user left it
    ARMarker = 2,      // ground-plane placement through the AR tracking
    None = 3,          // the door and both placement menus are hidden
    Photo = 4,         // the door stands in the doorway marked in the room's photo
};

template <> struct EnumNames<ARMode> {
    static std::vector<std::string> names() { return {"LSARPlacing", "LSARConfirmed", "ARMarker", "None", "Photo"}; }
};

} // namespace ds
