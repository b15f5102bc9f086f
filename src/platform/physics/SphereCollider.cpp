/*
 * Keeps the shape a sphere under uneven scale: centre and radius are brought to world space first,
 * and the bounds and the ray test both build on them. The ray test solves the quadratic in world
 * units and leaves the distance limit to the base's public cast.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace ds {

Vec3 SphereCollider::worldCenter() const { return transform().transformPoint(center); }

float SphereCollider::worldRadius() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const { return {worldCenter(), Vec3(worldRadius())}; }

std::optional<RaycastHit> SphereCollider::intersectRay(const Ray& ray, float) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const Vec3 oc = ray.origin - c;
    // a ray that starts inside the sphere leaves it without hitting
    const float cTerm = glm::dot(oc, oc) - r * r;
    if (cTerm <= 0) return std::nullopt;
    const float b = glm::dot(oc, ray.direction);
    // The direction has unit length, so the quadratic's leading factor is 1. Starting 5 before the
    // centre with r = 2: cTerm is 21, b is -5, disc is 4 and t is 3.
    const float disc = b * b - cTerm;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    RaycastHit hit;
    hit.distance = t;
    hit.point = ray.getPoint(t);
    hit.normal = r > 0 ? (hit.point - c) / r : Vec3(0);
    return hit;
}

void registerSphereCollider(TypeRegistry& r) {
    r.add<SphereCollider>("SphereCollider")
        .base<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

} // namespace ds
