/*
 * Measures world points against a plane along its own two axes.
 */
#include "platform/ar/TrackedPlane.h"

#include <cmath>

namespace ds {

const char* planeKindName(PlaneKind kind) { return kind == PlaneKind::Wall ? "wall" : "floor"; }

Vec2 TrackedPlane::surfacePoint(const Vec3& world) const {
    const Vec3 d = world - center;
    return {glm::dot(d, right), glm::dot(d, up())};
}

bool TrackedPlane::contains(const Vec3& world, float margin) const {
    const Vec2 p = surfacePoint(world);
    // With size.x = 4 and margin 0.5, offsets up to 1.5 either way pass.
    return std::abs(p.x) <= size.x / 2 - margin && std::abs(p.y) <= size.y / 2 - margin;
}

} // namespace ds
