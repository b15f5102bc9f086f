#include "placement/WallSnap.h"

#include <algorithm>

namespace ds {

std::optional<WallPose> snapToWall(const TrackedPlane& wall, const Vec3& point, const DoorFrameSizes& frame, bool hingeLeft) {
    const float room = wall.size.x / 2 - frame.architraveOuter().x / 2 - kWallCornerClearance;
    if (room < 0) return std::nullopt;
    WallPose pose;
    pose.along = std::clamp(wall.surfacePoint(point).x, -room, room);
    Vec3 foot = wall.center + wall.right * pose.along;
    foot.y = wall.center.y - wall.size.y / 2; // walls stand on the floor
    pose.rotation = lookRotation(-wall.normal);
    // the front lies half a leaf ahead of the origin
    pose.position = foot + wall.normal * frame.wallSurfaceZ();
    pose.hinge = foot + wall.right * (hingeLeft ? -frame.leafWidth / 2 : frame.leafWidth / 2);
    return pose;
}

} // namespace ds
