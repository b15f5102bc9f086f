#pragma once
// Base of the shapes that ray casts hit. Shapes test rays in world space; a collider on an inactive
// object, or a disabled one, is never hit.
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/RaycastHit.h"

#include <functional>
#include <optional>

namespace ds {

class TypeRegistry;

class Collider : public Component {
public:
    // This collider alone: its nearest hit within maxDistance, none when missed, inactive or disabled.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfiniteDistance) const;
    bool isHittable() const { return isActiveAndEnabled(); }

    virtual Bounds bounds() const = 0; // world-space box around the shape

protected:
    // The shape's own test for a hittable collider; returns the hit with point, normal and distance.
    virtual std::optional<RaycastHit> intersectRay(const Ray& worldRay, float maxDistance) const = 0;

    // Runs a test written in the object's local space (scale, rotation, position undone) and maps its
    // hit back: localTest gets the local ray (unit direction) and fills a local point and normal.
    std::optional<RaycastHit> intersectInLocalSpace(
        const Ray& worldRay, float maxDistance,
        const std::function<bool(const Ray& localRay, Vec3& point, Vec3& normal)>& localTest) const;
};

void registerCollider(TypeRegistry& r);

} // namespace ds
