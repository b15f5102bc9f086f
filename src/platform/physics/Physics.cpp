/*
 * Casts a ray against the colliders of the current engine's scene. The list cast walks the
 * objects, drops those whose layer is not in the mask and collects at most one hit per collider.
 * The single cast takes the front of that sorted list, so both agree on what is nearest. Without
 * an engine the result is empty.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace ds {

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    Engine* engine = Engine::currentOrNull();
    if (!engine) return hits;
    engine->scene().forEachObject(
        [&](GameObject& go) {
            if (!layerInMask(go.layer(), layerMask)) return;
            for (const auto& c : go.components())
                if (auto* collider = dynamic_cast<Collider*>(c.get()))
                    if (auto hit = collider->raycast(ray, maxDistance)) hits.push_back(*hit);
        },
        false);
    // A stable sort keeps hits at equal distance in the order the scene was walked.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    auto hits = raycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

void registerPhysicsTypes(TypeRegistry& r) {
    registerCollider(r);
    registerBoxCollider(r);
    registerSphereCollider(r);
    registerPlaneCollider(r);
    registerMeshCollider(r);
}

} // namespace ds
