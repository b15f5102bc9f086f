#include "placement/PreviewFraming.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/render/OpaqueCover.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ds {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// a move smaller than this (in the camera's units) is rounding, not a change: the frame stays as drawn
constexpr float kStill = 1e-4f;

} // namespace

std::optional<Bounds> PreviewFraming::drawnBox() const {
    if (!spot) return std::nullopt;
    const Mat4 toSpot = spot->worldToLocal();
    std::optional<Bounds> box;
    for (const MeshRenderer* r : spot->gameObject().getComponentsInChildren<MeshRenderer>()) {
        if (!r->isVisible()) continue;
        const Bounds own = r->mesh->bounds().transformed(toSpot * r->localToWorld());
        if (!box) box = own;
        else {
            box->encapsulate(own.min());
            box->encapsulate(own.max());
        }
    }
    return box;
}

Rect PreviewFraming::openArea() const {
    const Input& in = Input::current();
    const PixelRect open = uncoveredByOpaqueUi({0, 0, in.screenWidth(), in.screenHeight()});
    const float margin = marginDp * std::max(1.0f, in.screenDpi()) / 160;
    float above = 0;
    for (const Ref<RectTransform>& r : headroom)
        if (r && r->gameObject().activeInScene()) {
            const std::array<Vec3, 4> c = r->worldCorners();
            above = std::max(above, std::fabs(c[1].y - c[0].y));
        }
    return {float(open.x) + margin, float(open.y) + margin, float(open.width) - 2 * margin,
            float(open.height) - 2 * margin - above};
}

// A corner c of the box stands at p + a in the camera's space (a: c turned and scaled as the spot
// is). It shows inside the open part when B (z) <= y <= T (z) and L (z) <= x <= R (z), the slopes
// of the part's edges: linear in p. The nearest p that keeps every corner inside has the
// narrowest of the two directions just fit; the other is centred.
std::optional<Vec3> PreviewFraming::framedPosition(const Bounds& box, const Rect& open) const {
    if (!camera || !spot || open.width <= 0 || open.height <= 0) return std::nullopt;
    const float w = float(camera->pixelWidth()), h = float(camera->pixelHeight());
    const float tanHalf = std::tan(camera->fieldOfView * kDegToRad / 2);
    const float B = (2 * open.y / h - 1) * tanHalf, T = (2 * (open.y + open.height) / h - 1) * tanHalf;
    const float L = (2 * open.x / w - 1) * tanHalf * camera->aspect();
    const float R = (2 * (open.x + open.width) / w - 1) * tanHalf * camera->aspect();
    const glm::mat3 turn(camera->worldToCameraMatrix() * spot->localToWorld());

    float lowV = -kInf, highV = kInf, lowH = -kInf, highH = kInf, nearest = kInf;
    for (const Vec3& corner : box.corners()) {
        const Vec3 a = turn * corner;
        lowV = std::max(lowV, B * a.z - a.y);
        highV = std::min(highV, T * a.z - a.y);
        lowH = std::max(lowH, L * a.z - a.x);
        highH = std::min(highH, R * a.z - a.x);
        nearest = std::min(nearest, a.z);
    }
    const float z = std::max({(lowV - highV) / (T - B), (lowH - highH) / (R - L), camera->nearClipPlane - nearest + kStill});
    return Vec3(((L + R) * z + lowH + highH) / 2, ((B + T) * z + lowV + highV) / 2, z);
}

void PreviewFraming::onLateUpdate() {
    if (!camera || !spot) return;
    const std::optional<Bounds> box = drawnBox();
    if (!box) return;
    const std::optional<Vec3> framed = framedPosition(*box, openArea());
    if (!framed) return;
    const Mat4 toCamera = camera->worldToCameraMatrix();
    const Vec3 now(toCamera * Vec4(spot->position(), 1));
    if (glm::length(*framed - now) < kStill) return;
    spot->setPosition(Vec3(glm::inverse(toCamera) * Vec4(*framed, 1)));
}

void registerPreviewFraming(TypeRegistry& r) {
    r.add<PreviewFraming>("PreviewFraming")
        .field("camera", &PreviewFraming::camera, Required)
        .field("spot", &PreviewFraming::spot, Required)
        .field("headroom", &PreviewFraming::headroom)
        .field("marginDp", &PreviewFraming::marginDp);
}

} // namespace ds
