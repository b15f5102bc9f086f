#pragma once
// Turns its camera with the device's attitude, so that looking around with the phone looks
// around the scene. Before the first frame the camera is hung under a new "camParent" object that
// carries the fixed turn between the gyroscope's frame and the scene's.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ds {

class TypeRegistry;

class GyroCam : public Component {
protected:
    void onStart() override;
    void onUpdate() override;

private:
    // runtime state
    bool gyroBool = false;     // the device has a gyroscope
    bool gyro = false;         // the device gyroscope was enabled
    Quat rotFix{1, 0, 0, 0};   // applied after the attitude: a half turn about z with a gyroscope
};

void registerGyroCam(TypeRegistry& registry);

} // namespace ds
