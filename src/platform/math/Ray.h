#pragma once
// A half-line in world space.
#include "platform/math/Math.h"

#include <limits>

namespace ds {

struct Ray {
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction); // direction is normalised; a zero one stays zero
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

} // namespace ds
