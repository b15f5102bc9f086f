/*
 * Casts a physics ray from the camera on the same object through a screen point and packs the
 * collider it hits into a PointerHit, leaving isUi at its default of false.
 */
#include "platform/events/SceneRaycaster.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

Camera* SceneRaycaster::eventCamera() const { return gameObject().getComponent<Camera>(); }

std::optional<PointerHit> SceneRaycaster::raycast(Vec2 screenPoint) const {
    Camera* cam = eventCamera();
    if (!cam || !cam->isActiveAndEnabled() || !isActiveAndEnabled()) return std::nullopt;
    const Ray ray = cam->screenPointToRay(Vec3(screenPoint, 0));
    // The length is the span between the clip planes: near 0.5 and far 100 give 99.5.
    const float reach = cam->farClipPlane - cam->nearClipPlane;
    // A layer needs its bit in both masks: 0b0110 & 0b0011 leaves only 0b0010.
    auto hit = Physics::raycast(ray, reach, cam->cullingMask & eventMask);
    if (!hit) return std::nullopt;
    PointerHit out;
    out.object = &hit->collider->gameObject();
    out.worldPosition = hit->point;
    out.worldNormal = hit->normal;
    out.distance = hit->distance;
    out.camera = cam;
    return out;
}

void registerSceneRaycaster(TypeRegistry& r) { r.add<SceneRaycaster>("SceneRaycaster").field("eventMask", &SceneRaycaster::eventMask); }

} // namespace ds
