#pragma once
// Moves the selected door over the floor: listens to ObjectSelectHandler's drag notifications,
// turns each finger position into a point of a fixed reference frame (a camera "TMPCamera" made at
// each drag begin) and each movement into a step along the AR camera's axes, chosen by how the
// device is held, keeping the door's height.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/PointerEvents.h"

#include <optional>

namespace ds {

class Camera;
class GameObject;
class ObjectSelectHandler;
class TypeRegistry;

class DragHandler : public Component {
public:
    Ref<Camera> ARCoreCamera;    // carried for the scene data
    Ref<Camera> TrackerARCamera; // its axes and near distance steer the drag

protected:
    void onStart() override;

private:
    // runtime state
    Ref<Camera> mainCameraToUse;
    Vec3 previousWorldPos{0, 0, 0}; // reference point of the previous drag event; y is 0
    Ref<Camera> movementCamera;     // made at each drag begin; the last one stays
    std::optional<int> dragPointer; // the pointer whose drag begin set the reference point

    void onObjectClicked(GameObject& object, const PointerEventData& event, bool selected, ObjectSelectHandler& from);
    void onDragBegin(GameObject& object, const PointerEventData& event);
    void onDragging(GameObject& object, const PointerEventData& event);
    void onDragEnd(GameObject& object, const PointerEventData& event);
    void moveModel(GameObject& go, bool isInitial, Vec2 touchPosition);
};

void registerDragHandler(TypeRegistry& registry);

} // namespace ds
