#include "placement/DragHandler.h"

#include "placement/ObjectSelectHandler.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

namespace {
// The step of a finger movement was once scaled by the frame's duration, so the same finger path
// moved the door twice as far at 30 fps as at 60. It is scaled by a 60 fps frame instead: the
// speed users had at 60 fps, at every frame rate.
constexpr float kStepSeconds = 1.0f / 60;
} // namespace

void DragHandler::onStart() {
    mainCameraToUse = TrackerARCamera;
    ObjectSelectHandler::onObjectClicked.add(this, &DragHandler::onObjectClicked);
    ObjectSelectHandler::onDragBegin.add(this, &DragHandler::onDragBegin);
    ObjectSelectHandler::onDragging.add(this, &DragHandler::onDragging);
    ObjectSelectHandler::onDragEnd.add(this, &DragHandler::onDragEnd);
}

void DragHandler::onObjectClicked(GameObject&, const PointerEventData&, bool, ObjectSelectHandler&) {}

// The end of another finger's drag leaves the followed pointer alone.
void DragHandler::onDragEnd(GameObject&, const PointerEventData& event) {
    if (dragPointer == event.pointerId) dragPointer.reset();
}

void DragHandler::onDragBegin(GameObject& object, const PointerEventData& event) {
    if (movementCamera) destroy(&movementCamera->gameObject());
    GameObject* holder = GameObject::create("TMPCamera");
    // At the origin and unrotated, this camera makes finger points independent of how the AR
    // camera moves during the drag.
    holder->transform().setPosition(Vec3(0));
    holder->transform().setRotation(identityRotation());
    Camera* camera = holder->addComponent<Camera>();
    // An empty mask and no clearing keep this camera from drawing over the picture; it only
    // converts coordinates.
    camera->cullingMask = 0;
    camera->clearFlags = CameraClearFlags::Nothing;
    movementCamera = camera;
    dragPointer = event.pointerId;
    moveModel(object, true, event.position);
}

void DragHandler::onDragging(GameObject& object, const PointerEventData& event) {
    // without a begin for this drag the reference point is stale: start from here instead of jumping
    if (dragPointer != event.pointerId || !movementCamera) {
        onDragBegin(object, event);
        return;
    }
    moveModel(object, false, event.position);
}

void DragHandler::moveModel(GameObject& go, bool isInitial, Vec2 touchPosition) {
    if (!mainCameraToUse) {
        requireSet(*this, &DragHandler::TrackerARCamera);
        return;
    }
    const Vec3 w = movementCamera->screenToWorldPoint(Vec3(touchPosition.x, -touchPosition.y, mainCameraToUse->nearClipPlane));
    const Vec3 c(w.x, 0, -w.y);
    if (isInitial) {
        previousWorldPos = c;
        return;
    }
    const Vec3 d = 2.0f * (c - previousWorldPos);
    const float dx = d.x, dz = d.z;
    const Transform& axes = mainCameraToUse->transform();
    const Vec3 R = axes.right(), U = axes.up(), F = axes.forward();
    const Input& input = Input::current();
    Vec3 m;
    switch (input.deviceOrientation()) {
    case DeviceOrientation::LandscapeLeft: m = dz * U + dx * F; break;
    case DeviceOrientation::LandscapeRight: m = dz * U - dx * F; break;
    case DeviceOrientation::PortraitUpsideDown: m = dx * R - dz * F; break;
    default: m = dx * R + dz * F; break;
    }
    Transform& t = go.transform();
    const float y0 = t.position().y;
    const Vec3 moved = t.position() + m * input.screenDpi() * kStepSeconds;
    t.setPosition(Vec3(moved.x, y0, moved.z));
    previousWorldPos = c;
}

void registerDragHandler(TypeRegistry& r) {
    r.add<DragHandler>("DragHandler")
        .field("ARCoreCamera", &DragHandler::ARCoreCamera)
        .field("TrackerARCamera", &DragHandler::TrackerARCamera, Required);
}

} // namespace ds
