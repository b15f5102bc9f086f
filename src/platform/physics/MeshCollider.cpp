#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

const Mesh* MeshCollider::shape() const {
    if (mesh) return mesh.get();
    const auto* renderer = gameObject().getComponent<MeshRenderer>();
    return renderer ? renderer->mesh.get() : nullptr;
}

Bounds MeshCollider::bounds() const {
    const Mesh* m = shape();
    if (!m) return {transform().position(), Vec3(0)};
    return m->bounds().transformed(transform().localToWorld());
}

std::optional<RaycastHit> MeshCollider::intersectRay(const Ray& worldRay, float maxDistance) const {
    const Mesh* m = shape();
    if (!m || m->vertices().empty()) return std::nullopt;
    const Bounds box = m->bounds();
    return intersectInLocalSpace(worldRay, maxDistance, [&](const Ray& ray, Vec3& point, Vec3& normal) {
        if (box.contains(ray.origin)) return false; // from inside, as a box collider: no hit
        const auto distance = box.intersectRay(ray);
        if (!distance) return false;
        point = ray.getPoint(*distance);
        // the entry face is the one the point lies on; flat meshes (a quad) have no size on one
        // axis, which then is the face
        int axis = 0;
        float best = -1;
        for (int i = 0; i < 3; ++i) {
            const float offFace = box.extents[i] > 0 ? std::abs(point[i] - box.center[i]) / box.extents[i] : 1.0f;
            if (offFace > best) best = offFace, axis = i;
        }
        normal = Vec3(0);
        normal[axis] = ray.direction[axis] > 0 ? -1.0f : 1.0f; // facing the ray
        return true;
    });
}

void registerMeshCollider(TypeRegistry& r) {
    r.add<MeshCollider>("MeshCollider").base<Collider>().field("mesh", &MeshCollider::mesh);
}

} // namespace ds
