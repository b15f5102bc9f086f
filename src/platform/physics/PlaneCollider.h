#pragma once
// A flat rectangle in the object's local x-z plane (normal +y) through `center`; hit from both sides.
#include "platform/physics/Collider.h"

namespace ds {

class PlaneCollider : public Collider {
public:
    Vec3 center{0, 0, 0}; // local
    Vec2 size{10, 10};    // local extent along x and z

    Bounds bounds() const override;

protected:
    std::optional<RaycastHit> intersectRay(const Ray& worldRay, float maxDistance) const override;
};

void registerPlaneCollider(TypeRegistry& r);

} // namespace ds
