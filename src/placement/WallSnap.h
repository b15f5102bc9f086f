#pragma once
// Where a door goes in a found wall: its front flush with the wall's surface, its bottom on the
// floor, facing the room along the wall's normal, moved along the wall as far as needed to keep
// its architrave clear of the corners.
#include "placement/DoorFrameSizes.h"
#include "platform/ar/TrackedPlane.h"

#include <optional>

namespace ds {

inline constexpr float kWallCornerClearance = 0.05f; // metres between the architrave and a corner

struct WallPose {
    Vec3 position;  // the door's origin: the leaf's bottom centre, half a leaf behind the surface
    Quat rotation;  // the door's front (-z) along the wall's normal, up vertical
    float along = 0; // metres from the wall's centre along its right, after the clamp
    Vec3 hinge;      // where the hinge line meets the floor
};

// The pose for a door of the frame at the point of the wall (projected onto it); the hinges on
// the left as seen from the room when hingeLeft. None when the wall is too short for the frame.
std::optional<WallPose> snapToWall(const TrackedPlane& wall, const Vec3& point, const DoorFrameSizes& frame, bool hingeLeft);

} // namespace ds
