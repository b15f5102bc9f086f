#pragma once
// Shows one of two objects by whether the device looks down.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class GetTilt;
class TypeRegistry;

class TiltSwitcher : public Component {
public:
    Ref<GetTilt> getTilt;
    Ref<GameObject> tiltedObject;   // shown while the device looks down
    Ref<GameObject> straightObject; // shown while it does not

protected:
    void onStart() override; // says which references are missing, once
    void onUpdate() override;
};

void registerTiltSwitcher(TypeRegistry& registry);

} // namespace ds
