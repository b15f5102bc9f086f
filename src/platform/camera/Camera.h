#pragma once
// A perspective camera. Screen points are pixels from the lower-left corner of the screen; viewport
// points run 0..1 over it; in both, z is the distance in front of the camera along its forward axis.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/math/Ray.h"
#include "platform/reflection/EnumNames.h"

#include <string>
#include <vector>

namespace ds {

class TypeRegistry;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <> struct EnumNames<CameraClearFlags> {
    static std::vector<std::string> names() { return {"Skybox", "SolidColor", "Depth", "Nothing"}; }
};

inline constexpr const char* kMainCameraTag = "main";

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    LayerMask cullingMask = kEverythingMask; // layers it draws
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1}; // for SolidColor, and behind the sky
    float depth = 0; // cameras draw in increasing depth

    // The first enabled camera on an active object tagged "main", in scene order; null when none.
    static Camera* main();
    // Every enabled camera on an active object, by depth, then scene order: the drawing order.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;  // the screen's
    int pixelHeight() const;
    float aspect() const;    // width over height of the screen

    Mat4 worldToCameraMatrix() const; // the view: camera at the origin looking along +z, scale ignored
    Mat4 projectionMatrix() const;    // into GL clip space (z -1..1 from near to far)

    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;

    // From the near plane through the point, away from the camera.
    Ray viewportPointToRay(const Vec3& viewport) const;
    Ray screenPointToRay(const Vec3& screen) const;
};

void registerCamera(TypeRegistry& r);

} // namespace ds
