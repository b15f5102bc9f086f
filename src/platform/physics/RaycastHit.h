#pragma once
// What a cast along a ray found.
#include "platform/math/Ray.h"

namespace ds {

class Collider;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};      // unit surface normal facing the ray's origin
    float distance = 0;        // from the ray's origin, in world units
    Collider* collider = nullptr;
    Transform* transform() const; // the hit collider's transform, null when none
};

} // namespace ds
