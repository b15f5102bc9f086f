/*
 * Turns a shape's own ray test into a checked hit. The public cast turns away colliders that
 * cannot be hit and unusable rays, asks the shape, then enforces the distance limit and fills in
 * the collider, so a shape may leave both to it. Shapes that are simple in object space use the
 * local-space helper, which carries the ray in and the hit back out.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

std::optional<RaycastHit> Collider::raycast(const Ray& ray, float maxDistance) const {
    // The negated >= refuses a NaN distance as well as a negative one.
    if (!isHittable() || glm::length(ray.direction) == 0 || !(maxDistance >= 0)) return std::nullopt;
    auto hit = intersectRay(ray, maxDistance);
    if (!hit || hit->distance > maxDistance) return std::nullopt;
    hit->collider = const_cast<Collider*>(this);
    return hit;
}

std::optional<RaycastHit> Collider::intersectInLocalSpace(
    const Ray& worldRay, float maxDistance,
    const std::function<bool(const Ray& localRay, Vec3& point, Vec3& normal)>& localTest) const {
    const Mat4 toWorld = transform().localToWorld();
    // a flattened object has no inside to hit
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) return std::nullopt;
    const Mat4 toLocal = glm::inverse(toWorld);
    const Ray localRay(Vec3(toLocal * Vec4(worldRay.origin, 1)), Vec3(toLocal * Vec4(worldRay.direction, 0)));
    Vec3 point, normal;
    if (!localTest(localRay, point, normal)) return std::nullopt;
    RaycastHit hit;
    hit.point = Vec3(toWorld * Vec4(point, 1));
    // Measured again in world space, as local lengths are scaled: at scale 2, a local 3 is a world
    // 6.
    hit.distance = glm::length(hit.point - worldRay.origin);
    if (hit.distance > maxDistance) return std::nullopt;
    // The inverse transpose keeps the normal perpendicular to the surface under uneven scale.
    const Vec3 n = glm::transpose(glm::mat3(toLocal)) * normal;
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : n;
    return hit;
}

void registerCollider(TypeRegistry& r) { r.add<Collider>("Collider"); }

} // namespace ds
