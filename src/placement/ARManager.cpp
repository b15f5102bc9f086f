/*
 * Switches the door between ground-plane tracking, fallback placing tools, a confirmed fallback
 * placement, a photo and the configurator. The methods that show the door hang it under the parent
 * that belongs to the mode, give it that parent's layer, set the menus and selection, and write
 * ARMode at the end. setLastMode() reads ARMode later to enter a mode again. setModeLSARPlacing()
 * is the deciding entry: by the active fusion provider it goes on to setModeARMarker() or sets up
 * the fallback itself. Moving the door keeps its world pose, so a reset follows where it must
 * start at its new parent.
 */
#include "placement/ARManager.h"

#include "placement/ObjectSelectHandler.h"
#include "placement/PhotoDoorway.h"
#include "platform/animation/Animator.h"
#include "platform/ar/ArTracking.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void ARManager::onStart() {
    ArTracking& tracking = ArTracking::current();
    tracking.start();
    // A first value, read after tracking has started; setModeLSARPlacing() overwrites it from the
    // active fusion provider.
    trackerGroundSupport = tracking.positionalDeviceTracker() != nullptr;
}

void ARManager::onLateUpdate() {
    // Notices a doorway that disappears during photo mode; the placing method then ends in another
    // mode, so this does not repeat each frame. The enum needs ds:: because the member of the same
    // name hides it.
    if (ARMode == ds::ARMode::Photo && !(photoDoorway && photoDoorway->hasDoorway())) setModeLSARPlacing();
}

void ARManager::setModeLSARPlacing() {
    if (photoDoorway && photoDoorway->hasDoorway()) {
        setModePhoto();
        return;
    }
    leavePhoto();
    const ArTracking& tracking = ArTracking::current();
    const FusionProvider provider = tracking.activeFusionProvider();
    logInfo(std::string("TRACKER PROVIDER: ") + fusionProviderName(provider));
    // only a sensor-fusion provider can follow a ground plane
    trackerGroundSupport =
        provider == FusionProvider::PlatformSensorFusion || provider == FusionProvider::TrackerSensorFusion;
    logInfo(std::string("trackerGroundSupport: ") + (trackerGroundSupport ? "True" : "False"));

    // With PlatformSensorFusion, for example, support is true and this branch ends in ARMarker;
    // ARMode does not become LSARPlacing on this path.
    if (trackerGroundSupport) {
        // The fallback below may have left ARDoorChild under LSARParent, so it goes back under the
        // tracker before the door is hung on it.
        reparent(&ARManager::ARDoorChild, &ARManager::trackerParent);
        reparent(&ARManager::doorObject, &ARManager::ARDoorChild);
        enableAnimator(true);
        setActiveRef(*this, &ARManager::dragCollider, false);
        setActiveRef(*this, &ARManager::trackerGroundPlane, true);
        setActiveRef(*this, &ARManager::groundplane, false);
        setActiveRef(*this, &ARManager::fallbackLSAR, false);
        setModeARMarker();
        return;
    }

    enableAnimator(false);
    enableSelection(false); // the fallback tools move the door; a tap must not pick it up for the floor drag
    reparent(&ARManager::ARDoorChild, &ARManager::LSARParent);
    setActiveRef(*this, &ARManager::planefinder, false);
    setActiveRef(*this, &ARManager::fallbackLSAR, true);
    setActiveRef(*this, &ARManager::dragCollider, true);
    activateDoor(true);
    setActiveRef(*this, &ARManager::bevestigKnop, true);
    // reparent() returns true only when doorObject is set, which makes the dereference valid. The
    // layer is taken after the move because it is read from the new parent.
    if (reparent(&ARManager::doorObject, &ARManager::LSARPlacingDoorChild))
        setlayerToParentLayer(*doorObject);
    logInfo("Placing is called");
    // Reparenting keeps the world pose, so without this the door would stay where the last mode
    // left it. The second reset also undoes earlier shifts of LSARDoorPositionObject.
    resetLocalPose(&ARManager::doorObject);
    resetLocalPose(&ARManager::LSARDoorPositionObject);
    if (requireSet(*this, &ARManager::buttonBar)) buttonBar->gameObject().setActive(true);
    showMenus(true, false);
    ARMode = ds::ARMode::LSARPlacing;
}

void ARManager::setModePhoto() {
    if (!photoDoorway || !photoDoorway->hasDoorway() || !photoDoorway->spot) {
        setModeLSARPlacing(); // the room is no photo (any more)
        return;
    }
    // the photo is still: nothing tracks, nothing is tapped onto a floor, the door is not picked up
    enableAnimator(false);
    enableSelection(false);
    setActiveRef(*this, &ARManager::trackerGroundPlane, false);
    setActiveRef(*this, &ARManager::fallbackLSAR, false);
    setActiveRef(*this, &ARManager::dragCollider, false);
    activateDoor(true);
    // The spot is no field of this class, so reparent() cannot take it and its work is done by
    // hand: move, then layer, then pose.
    if (requireSet(*this, &ARManager::doorObject)) {
        doorObject->setParent(photoDoorway->spot.get(), true);
        setlayerToParentLayer(*doorObject);
        resetLocalPose(&ARManager::doorObject);
    }
    showMenus(false, false);
    if (photoMenuGUI) photoMenuGUI->setActive(true);
    photoDoorway->show(true);
    ARMode = ds::ARMode::Photo;
}

// The other modes run this before setting up their own state, so the photo menu and doorway do not
// linger. Outside photo mode it only repeats the switching off.
void ARManager::leavePhoto() {
    if (photoMenuGUI) photoMenuGUI->setActive(false);
    if (photoDoorway) photoDoorway->show(false);
}

void ARManager::setModeARMarker() {
    leavePhoto();
    activateDoor(true);
    if (reparent(&ARManager::doorObject, &ARManager::ARDoorChild)) setlayerToParentLayer(*doorObject);
    resetLocalPose(&ARManager::doorObject);
    enableSelection(true);
    showMenus(false, true);
    ARMode = ds::ARMode::ARMarker;
}

void ARManager::setModeLSARConfirmed() {
    leavePhoto();
    activateDoor(true);
    // world pose kept, no reset: the door stays exactly where the user left it
    if (reparent(&ARManager::doorObject, &ARManager::LSARConfirmedDoorChild))
        setlayerToParentLayer(*doorObject);
    enableSelection(false);
    if (requireSet(*this, &ARManager::buttonBar)) buttonBar->gameObject().setActive(true);
    showMenus(true, false);
    ARMode = ds::ARMode::LSARConfirmed;
}

void ARManager::setModeNone() {
    leavePhoto();
    showMenus(true, false);
    showMenus(false, false);
    // The door is only hidden; its parent and pose stay. From None, setLastMode() leads to
    // setModeLSARPlacing().
    activateDoor(false);
    ARMode = ds::ARMode::None;
}

void ARManager::showInConfigurator() {
    // not setModeNone: hiding the door would switch off the catalogue it carries
    leavePhoto();
    showMenus(false, false);
    setActiveRef(*this, &ARManager::trackerGroundPlane, false); // only taps in the room place the door
    setActiveRef(*this, &ARManager::fallbackLSAR, false);
    if (objectSelectHandler) objectSelectHandler->deselect();
    enableSelection(false);
    // Without configuratorDoorChild the door keeps its old parent and pose but is still shown
    // below.
    if (configuratorDoorChild && reparent(&ARManager::doorObject, &ARManager::configuratorDoorChild)) {
        setlayerToParentLayer(*doorObject);
        resetLocalPose(&ARManager::doorObject);
    }
    activateDoor(true);
    ARMode = ds::ARMode::None;
}

void ARManager::setLastMode() {
    switch (ARMode) {
    case ds::ARMode::LSARConfirmed: setModeLSARConfirmed(); break;
    case ds::ARMode::ARMarker: setModeARMarker(); break;
    case ds::ARMode::Photo: setModePhoto(); break;
    // LSARPlacing and None both land here, so after showInConfigurator() the way of placing is
    // decided afresh.
    default: setModeLSARPlacing(); break;
    }
}

void ARManager::setlayerToParentLayer(Transform& target) {
    if (!target.parent()) return;
    target.gameObject().setLayerRecursively(target.parent()->gameObject().layer());
}

void ARManager::activateDoor(bool active) {
    if (requireSet(*this, &ARManager::doorObject)) doorObject->gameObject().setActive(active);
}

// If the object or the parent is unset, nothing moves and the result is false. The true passed to
// setParent keeps the world pose; callers that want the door at the new parent's origin call
// resetLocalPose() afterwards.
template <class P> bool ARManager::reparent(Ref<Transform> ARManager::*object, Ref<P> ARManager::*parent) {
    if (!requireSet(*this, object) || !requireSet(*this, parent)) return false;
    Transform* parentTransform = nullptr;
    // A parent field may hold a Transform or another component; the latter is reached through its
    // transform().
    if constexpr (std::is_same_v<P, Transform>) parentTransform = (this->*parent).get();
    else parentTransform = &(this->*parent)->transform();
    (this->*object)->setParent(parentTransform, true);
    return true;
}

void ARManager::enableAnimator(bool enabled) {
    if (requireSet(*this, &ARManager::doorAnimator)) doorAnimator->setEnabled(enabled);
}

void ARManager::showMenus(bool lsarMenu, bool arMenu) {
    setActiveRef(*this, &ARManager::LSARMenuGUI, lsarMenu);
    setActiveRef(*this, &ARManager::ARMenuGUI, arMenu);
}

void ARManager::enableSelection(bool enabled) {
    if (objectSelectHandler) objectSelectHandler->setEnabled(enabled);
}

// The values are relative to the parent of the moment, so call this after reparenting, not before.
void ARManager::resetLocalPose(Ref<Transform> ARManager::*object) {
    if (!requireSet(*this, object)) return;
    Transform& t = *(this->*object);
    t.setLocalPosition(Vec3(0));
    t.setLocalRotation(Quat(1, 0, 0, 0));
    t.setLocalScale(Vec3(1));
}

// configuratorDoorChild, objectSelectHandler and photoMenuGUI may stay unset: the methods test
// them for null and skip that step.
void registerARManager(TypeRegistry& r) {
    r.add<ARManager>("ARManager")
        .field("LSARPlacingDoorChild", &ARManager::LSARPlacingDoorChild, Required)
        .field("LSARConfirmedDoorChild", &ARManager::LSARConfirmedDoorChild, Required)
        .field("ARDoorChild", &ARManager::ARDoorChild, Required)
        .field("doorObject", &ARManager::doorObject, Required)
        .field("LSARDoorPositionObject", &ARManager::LSARDoorPositionObject, Required)
        .field("buttonBar", &ARManager::buttonBar, Required)
        .field("LSARMenuGUI", &ARManager::LSARMenuGUI, Required)
        .field("ARMenuGUI", &ARManager::ARMenuGUI, Required)
        .field("bevestigKnop", &ARManager::bevestigKnop, Required)
        .field("trackerParent", &ARManager::trackerParent, Required)
        .field("trackerGroundPlane", &ARManager::trackerGroundPlane, Required)
        .field("fallbackLSAR", &ARManager::fallbackLSAR, Required)
        .field("LSARParent", &ARManager::LSARParent, Required)
        .field("trackerCamera", &ARManager::trackerCamera)
        .field("trackerCameraLSAR", &ARManager::trackerCameraLSAR)
        .field("dragCollider", &ARManager::dragCollider, Required)
        .field("trackerObject", &ARManager::trackerObject)
        .field("groundplane", &ARManager::groundplane, Required)
        .field("planefinder", &ARManager::planefinder, Required)
        .field("doorAnimator", &ARManager::doorAnimator, Required)
        .field("configuratorDoorChild", &ARManager::configuratorDoorChild)
        .field("objectSelectHandler", &ARManager::objectSelectHandler)
        .field("photoDoorway", &ARManager::photoDoorway)
        .field("photoMenuGUI", &ARManager::photoMenuGUI)
        .operation("setModeLSARPlacing", &ARManager::setModeLSARPlacing)
        .operation("setModeLSARConfirmed", &ARManager::setModeLSARConfirmed)
        .operation("setModeARMarker", &ARManager::setModeARMarker)
        .operation("setModeNone", &ARManager::setModeNone)
        .operation("setModePhoto", &ARManager::setModePhoto)
        .operation("setLastMode", &ARManager::setLastMode)
        .operation("showInConfigurator", &ARManager::showInConfigurator);
}

} // namespace ds
