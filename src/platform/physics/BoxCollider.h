#pragma once
// A box in the object's local space, turned and scaled with the object.
#include "platform/physics/Collider.h"

namespace ds {

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0}; // local
    Vec3 size{1, 1, 1};   // local

    Bounds bounds() const override;

protected:
    std::optional<RaycastHit> intersectRay(const Ray& worldRay, float maxDistance) const override;
};

void registerBoxCollider(TypeRegistry& r);

} // namespace ds
