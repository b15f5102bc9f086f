/*
 * Puts a new object between the camera and its former parent, then, where there is a gyroscope,
 * writes the device's attitude into the camera's local rotation each frame. Without one, onUpdate
 * leaves the camera alone and a message asks for mouse look instead.
 */
#include "placement/GyroCam.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void GyroCam::onStart() {
    Transform* parent = transform().parent();
    GameObject* camParent = GameObject::create("camParent");
    camParent->transform().setPosition(transform().position());
    transform().setParent(&camParent->transform(), true);
    camParent->transform().setParent(parent, true);

    Input& input = Input::current();
    gyroBool = input.gyroSupported();
    logInfo(std::string("Orientation:") + input.screenOrientationName());
    if (!gyroBool) {
        logWarning("No gyroscope found on this device!");
        gameObject().sendMessage("enableMouseLook");
        return;
    }
    input.setGyroEnabled(true);
    gyro = true;
    logInfo("Gyroscope found & enabled.");
    // Comes after the reparenting, so the camera turns along; onUpdate rewrites only the camera's
    // local rotation, which leaves this turn standing.
    camParent->transform().setEulerAngles(Vec3(90, 180, 0));
    rotFix = makeQuat(0, 0, 1, 0);
}

void GyroCam::onUpdate() {
    if (gyroBool) transform().setLocalRotation(Input::current().gyroAttitude() * rotFix);
}

void registerGyroCam(TypeRegistry& r) { r.add<GyroCam>("GyroCam"); }

} // namespace ds
