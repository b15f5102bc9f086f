#pragma once
// A sphere around a local centre; its world radius follows the object's largest scale.
#include "platform/physics/Collider.h"

namespace ds {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0}; // local
    float radius = 0.5f;  // local

    Vec3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;

protected:
    std::optional<RaycastHit> intersectRay(const Ray& worldRay, float maxDistance) const override;
};

void registerSphereCollider(TypeRegistry& r);

} // namespace ds
