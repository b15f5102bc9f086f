#pragma once
// Turns its object by the gyroscope's rotation rate each frame.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class Gyro : public Component {
protected:
    void onStart() override;
    void onUpdate() override;
};

void registerGyro(TypeRegistry& registry);

} // namespace ds
