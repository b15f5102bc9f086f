/*
 * Hides whatever the required deployStageOnce reference points to when the registered ResetDoor
 * operation runs; without that reference the operation does nothing, because requireSet guards the
 * call.
 */
#include "placement/GroundPlaneDoorReset.h"

#include "placement/DeployStageOnce.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void GroundPlaneDoorReset::ResetDoor() {
    if (requireSet(*this, &GroundPlaneDoorReset::deployStageOnce)) deployStageOnce->hide();
}

void registerGroundPlaneDoorReset(TypeRegistry& r) {
    r.add<GroundPlaneDoorReset>("GroundPlaneDoorReset")
        .field("deployStageOnce", &GroundPlaneDoorReset::deployStageOnce, Required)
        .operation("ResetDoor", &GroundPlaneDoorReset::ResetDoor);
}

} // namespace ds
