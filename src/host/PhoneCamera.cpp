/*
 * Moves the first camera that has a RoomBackground by the phone's pose, measured from that
 * camera's own starting place.
 */
#include "host/PhoneCamera.h"

#include "platform/camera/Camera.h"
#include "platform/render/RoomBackground.h"

namespace ds {

namespace {

Camera* arCamera() {
    for (Camera* c : Camera::allCameras())
        if (c->getComponent<RoomBackground>()) return c;
    return nullptr;
}

} // namespace

void PhoneCamera::follow(const PhonePose& pose) {
    Camera* camera = arCamera();
    if (!camera) return;
    Transform& t = camera->transform();
    // The start is stored once per camera, before its first move. Adding the pose to the current
    // position would pile up: a phone held 1 unit away would push the camera 1 unit further on
    // each call.
    if (camera != camera_.get()) {
        camera_ = Ref<Camera>(camera);
        startPosition_ = t.position();
        startRotation_ = t.rotation();
    }
    t.setPosition(startPosition_ + pose.position);
    // The start rotation applies first and the phone's turn on top of it; swapping the factors
    // would turn about different axes.
    t.setRotation(pose.rotation() * startRotation_);
}

} // namespace ds
