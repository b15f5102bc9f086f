#pragma once
// A collider shaped by a mesh's bounds: the mesh's box in its own space, turned, scaled and moved
// with the object, so a door turned on the floor is hit only where it stands.
#include "platform/physics/Collider.h"

#include <memory>

namespace ds {

class Mesh;

class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> mesh; // none: the mesh of the MeshRenderer on the same object

    const Mesh* shape() const; // the mesh in use, none when there is none at all
    Bounds bounds() const override;

protected:
    std::optional<RaycastHit> intersectRay(const Ray& worldRay, float maxDistance) const override;
};

void registerMeshCollider(TypeRegistry& r);

} // namespace ds
