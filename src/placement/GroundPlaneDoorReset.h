#pragma once
// Hides the anchored door again; bound to a button.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class DeployStageOnce;
class TypeRegistry;

class GroundPlaneDoorReset : public Component {
public:
    Ref<DeployStageOnce> deployStageOnce;

    void ResetDoor();
};

void registerGroundPlaneDoorReset(TypeRegistry& registry);

} // namespace ds
