/*
 * Finds the enabled cameras in the current engine's scene and converts points between world,
 * viewport and screen space. worldToViewportPoint() and viewportToWorldPoint() undo each other:
 * both size the view at a given depth from the field of view and the screen's aspect. The screen
 * versions and the rays build on them, with pixels scaled by the screen size.
 */
#include "platform/camera/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace ds {

namespace {

std::vector<Camera*> enabledCameras() {
    std::vector<Camera*> out;
    // Without a current engine the list is empty, so main() returns null.
    Engine* engine = Engine::currentOrNull();
    if (!engine) return out;
    engine->scene().forEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.components())
                if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->isActiveAndEnabled()) out.push_back(cam);
        },
        false);
    return out;
}

} // namespace

Camera* Camera::main() {
    for (Camera* cam : enabledCameras())
        if (cam->gameObject().tag() == kMainCameraTag) return cam;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto cams = enabledCameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

// At least 1, so aspect() and the conversions do not divide by zero when the screen has no size.
int Camera::pixelWidth() const { return std::max(1, Input::current().screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, Input::current().screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(trs(transform().position(), transform().rotation(), Vec3(1))); }

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 v = Vec3(worldToCameraMatrix() * Vec4(world, 1));
    // Half the view's height at the point's depth: at 60 degrees and z 10 it is about 5.77, so a
    // camera-space y of 5.77 lands on the top edge, 1. Behind the camera z is negative and x and y
    // come out mirrored; the returned z tells the two cases apart.
    const float halfHeight = std::tan(fieldOfView * kDegToRad / 2) * v.z;
    const float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * v.x / halfWidth, 0.5f + 0.5f * v.y / halfHeight, v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    const float halfHeight = std::tan(fieldOfView * kDegToRad / 2) * viewport.z;
    const float halfWidth = halfHeight * aspect();
    // Maps 0..1 to -1..1 around the centre: x 0.75 lands half of halfWidth to the right. z is
    // depth along the forward axis, not distance from the camera.
    const Vec3 local((viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z);
    return transform().position() + rotate(transform().rotation(), local);
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
Vec3 Camera::screenToWorldPoint(const Vec3& screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(const Vec3& viewport) const {
    const Vec3 onNear = viewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane));
    // The points that share a viewport position lie on one line through the camera, so the one at
    // depth 1 gives the direction. The z passed in is not used.
    return Ray(onNear, viewportToWorldPoint(Vec3(viewport.x, viewport.y, 1)) - transform().position());
}

Ray Camera::screenPointToRay(const Vec3& screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

void registerCamera(TypeRegistry& r) {
    r.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
}

} // namespace ds
