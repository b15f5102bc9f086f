/*
 * Tests rays against a flat rectangle at one height of the object's local space. The bounds and
 * the ray test both take half of the absolute size, so a negative size acts like a positive one.
 * The base's local-space helper handles the transform and the distance limit.
 */
#include "platform/physics/PlaneCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

Bounds PlaneCollider::bounds() const {
    const Vec2 half = glm::abs(size) * 0.5f;
    return Bounds{center, Vec3(half.x, 0, half.y)}.transformed(transform().localToWorld());
}

std::optional<RaycastHit> PlaneCollider::intersectRay(const Ray& worldRay, float maxDistance) const {
    const Vec2 half = glm::abs(size) * 0.5f;
    return intersectInLocalSpace(worldRay, maxDistance, [&](const Ray& ray, Vec3& point, Vec3& normal) {
        const float d = ray.direction.y;
        if (std::abs(d) < 1e-9f) return false; // parallel: never meets the plane
        // With the centre at y 0, an origin at y 4 and d = -0.5, t is 8.
        const float t = (center.y - ray.origin.y) / d;
        if (t < 0) return false; // the plane lies behind the ray
        point = ray.getPoint(t);
        if (std::abs(point.x - center.x) > half.x || std::abs(point.z - center.z) > half.y) return false;
        normal = Vec3(0, d < 0 ? 1.0f : -1.0f, 0);
        return true;
    });
}

void registerPlaneCollider(TypeRegistry& r) {
    r.add<PlaneCollider>("PlaneCollider")
        .base<Collider>()
        .field("center", &PlaneCollider::center)
        .field("size", &PlaneCollider::size);
}

} // namespace ds
