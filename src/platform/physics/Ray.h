#pragma once
// A half-line in world space, and what a cast along it found.
#include "platform/math/Math.h"

#include <limits>

namespace ds {

class Collider;
class Transform;

struct Ray {
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction); // direction is normalised; a zero one stays zero
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};      // unit surface normal facing the ray's origin
    float distance = 0;        // from the ray's origin, in world units
    Collider* collider = nullptr;
    Transform* transform() const; // the hit collider's transform, null when none
};

} // namespace ds
