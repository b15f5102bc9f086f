/*
 * Gathers the registration functions of the placement components behind one call, so that the
 * central list needs a single entry for all of them.
 */
#include "placement/PlacementTypes.h"

#include "placement/ARManager.h"
#include "placement/DeployStageOnce.h"
#include "placement/DoorDimensions.h"
#include "placement/DoorFrame.h"
#include "placement/DoorOpening.h"
#include "placement/DragHandler.h"
#include "placement/DropHandler.h"
#include "placement/GetTilt.h"
#include "placement/GroundPlaneDoorReset.h"
#include "placement/Gyro.h"
#include "placement/GyroCam.h"
#include "placement/LSARController.h"
#include "placement/ObjectSelectHandler.h"
#include "placement/PinchZoom.h"
#include "placement/PreviewFraming.h"
#include "placement/RoomPhotoList.h"
#include "placement/TiltSwitcher.h"
#include "placement/TrueSizeLock.h"
#include "placement/WallPlacement.h"
#include "placement/resetTransformOnEnable.h"
#include "placement/DoorwayHandle.h"
#include "placement/DoorwayMarking.h"
#include "placement/PhotoDoorway.h"

namespace ds {

// Each call hands on the same registry by reference, and the component's own function adds its
// type name, fields and operations there: registerPinchZoom, for one, adds "PinchZoom" with three
// fields. A new placement component needs its header included above and its call in this list;
// without the call its type is not registered from here.
void registerPlacementTypes(TypeRegistry& r) {
    registerARManager(r);
    registerDropHandler(r);
    registerObjectSelectHandler(r);
    registerDragHandler(r);
    registerDeployStageOnce(r);
    registerGroundPlaneDoorReset(r);
    registerLSARController(r);
    registerresetTransformOnEnable(r);
    registerPinchZoom(r);
    registerGyroCam(r);
    registerGyro(r);
    registerGetTilt(r);
    registerTiltSwitcher(r);
    registerDoorOpening(r);
    registerDoorFrame(r);
    registerDoorDimensions(r);
    registerWallPlacement(r);
    registerPhotoDoorway(r);
    registerDoorwayMarking(r);
    registerDoorwayHandle(r);
    registerTrueSizeLock(r);
    registerPreviewFraming(r);
    registerRoomPhotoList(r);
}

} // namespace ds
