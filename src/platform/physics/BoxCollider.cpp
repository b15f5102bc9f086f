#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

Bounds BoxCollider::bounds() const { return Bounds{center, glm::abs(size) * 0.5f}.transformed(transform().localToWorld()); }

std::optional<RaycastHit> BoxCollider::intersectRay(const Ray& worldRay, float maxDistance) const {
    const Bounds box{center, glm::abs(size) * 0.5f};
    return intersectInLocalSpace(worldRay, maxDistance, [&](const Ray& ray, Vec3& point, Vec3& normal) {
        // a ray that starts inside the box leaves it without hitting
        if (box.contains(ray.origin)) return false;
        auto t = box.intersectRay(ray);
        if (!t) return false;
        point = ray.getPoint(*t);
        // the face whose plane the entry point lies on, measured relative to the box's size
        const Vec3 rel = (point - box.center) / glm::max(box.extents, Vec3(1e-12f));
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(rel[i]) > std::abs(rel[axis])) axis = i;
        normal = Vec3(0);
        normal[axis] = rel[axis] < 0 ? -1.0f : 1.0f;
        return true;
    });
}

void registerBoxCollider(TypeRegistry& r) {
    r.add<BoxCollider>("BoxCollider").base<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

} // namespace ds
