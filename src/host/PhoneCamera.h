#pragma once
// The AR camera (the camera that shows the simulated room) follows the simulated phone: moved and
// turned by the phone's pose from where the scene put it.
#include "platform/core/Ref.h"
#include "platform/input/DeviceState.h"

namespace ds {

class Camera;

class PhoneCamera {
public:
    void follow(const PhonePose& pose); // call after each frame

private:
    Ref<Camera> camera_;
    Vec3 startPosition_{0};
    Quat startRotation_{1, 0, 0, 0};
};

} // namespace ds
