#pragma once
// Put on a camera object: lets the event system find 3D objects with colliders under the pointer,
// on the layers both the camera draws and eventMask allows.
#include "platform/core/Component.h"
#include "platform/events/PointerEvents.h"
#include "platform/physics/Physics.h"

#include <optional>

namespace ds {

class Camera;
class TypeRegistry;

class SceneRaycaster : public Component {
public:
    LayerMask eventMask = kDefaultRaycastLayers;

    Camera* eventCamera() const; // the camera on the same object, null when none
    // The nearest collider under the screen point within the camera's far distance.
    std::optional<PointerHit> raycast(Vec2 screenPoint) const;
};

void registerSceneRaycaster(TypeRegistry& r);

} // namespace ds
