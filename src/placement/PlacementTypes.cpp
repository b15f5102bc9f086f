#include "placement/PlacementTypes.h"

#include "placement/ARManager.h"
#include "placement/DeployStageOnce.h"
#include "placement/DragHandler.h"
#include "placement/DropHandler.h"
#include "placement/ObjectSelectHandler.h"

namespace ds {

void registerPlacementTypes(TypeRegistry& r) {
    registerARManager(r);
    registerDropHandler(r);
    registerObjectSelectHandler(r);
    registerDragHandler(r);
    registerDeployStageOnce(r);
}

} // namespace ds
