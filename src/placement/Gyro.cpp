#include "placement/Gyro.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void Gyro::onStart() { Input::current().setGyroEnabled(true); }

void Gyro::onUpdate() {
    const Vec3 rate = Input::current().gyroRotationRate();
    transform().rotate(Vec3(-rate.x, -rate.y, rate.z)); // taken as degrees, not scaled by the frame time
}

void registerGyro(TypeRegistry& r) { r.add<Gyro>("Gyro"); }

} // namespace ds
