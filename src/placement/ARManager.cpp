#include "placement/ARManager.h"

#include "catalogue/SceneReference.h"
#include "platform/animation/Animator.h"
#include "platform/ar/ArTracking.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void ARManager::onStart() {
    ArTracking& tracking = ArTracking::current();
    tracking.start();
    trackerGroundSupport = tracking.positionalDeviceTracker() != nullptr;
}

void ARManager::setModeLSARPlacing() {
    const ArTracking& tracking = ArTracking::current();
    const FusionProvider provider = tracking.activeFusionProvider();
    logInfo(std::string("TRACKER PROVIDER: ") + fusionProviderName(provider));
    // only a sensor-fusion provider can follow a ground plane
    trackerGroundSupport =
        provider == FusionProvider::PlatformSensorFusion || provider == FusionProvider::TrackerSensorFusion;
    logInfo(std::string("trackerGroundSupport: ") + (trackerGroundSupport ? "True" : "False"));

    if (trackerGroundSupport) {
        reparent(ARDoorChild, "ARDoorChild", trackerParent ? &trackerParent->transform() : nullptr, "trackerParent");
        reparent(doorObject, "doorObject", ARDoorChild.get(), "ARDoorChild");
        enableAnimator(true);
        activate(dragCollider, false, "dragCollider");
        activate(trackerGroundPlane, true, "trackerGroundPlane");
        activate(groundplane, false, "groundplane");
        activate(fallbackLSAR, false, "fallbackLSAR");
        setModeARMarker();
        return;
    }

    enableAnimator(false);
    reparent(ARDoorChild, "ARDoorChild", LSARParent ? &LSARParent->transform() : nullptr, "LSARParent");
    activate(planefinder, false, "planefinder");
    activate(fallbackLSAR, true, "fallbackLSAR");
    activate(dragCollider, true, "dragCollider");
    activateDoor(true);
    activate(bevestigKnop, true, "bevestigKnop");
    if (reparent(doorObject, "doorObject", LSARPlacingDoorChild.get(), "LSARPlacingDoorChild"))
        setlayerToParentLayer(*doorObject);
    logInfo("Placing is called");
    resetLocalPose(doorObject, "doorObject");
    resetLocalPose(LSARDoorPositionObject, "LSARDoorPositionObject");
    if (isSet(buttonBar, *this, "buttonBar")) buttonBar->gameObject().setActive(true);
    showMenus(true, false);
    ARMode = ds::ARMode::LSARPlacing;
}

void ARManager::setModeARMarker() {
    activateDoor(true);
    if (reparent(doorObject, "doorObject", ARDoorChild.get(), "ARDoorChild")) setlayerToParentLayer(*doorObject);
    resetLocalPose(doorObject, "doorObject");
    showMenus(false, true);
    ARMode = ds::ARMode::ARMarker;
}

void ARManager::setModeLSARConfirmed() {
    activateDoor(true);
    // world pose kept, no reset: the door stays exactly where the user left it
    if (reparent(doorObject, "doorObject", LSARConfirmedDoorChild.get(), "LSARConfirmedDoorChild"))
        setlayerToParentLayer(*doorObject);
    if (isSet(buttonBar, *this, "buttonBar")) buttonBar->gameObject().setActive(true);
    showMenus(true, false);
    ARMode = ds::ARMode::LSARConfirmed;
}

void ARManager::setModeNone() {
    showMenus(true, false);
    showMenus(false, false);
    activateDoor(false);
    ARMode = ds::ARMode::None;
}

void ARManager::setLastMode() {
    switch (ARMode) {
    case ds::ARMode::LSARConfirmed: setModeLSARConfirmed(); break;
    case ds::ARMode::ARMarker: setModeARMarker(); break;
    default: setModeLSARPlacing(); break;
    }
}

void ARManager::setlayerToParentLayer(Transform& target) {
    if (!target.parent()) return;
    target.gameObject().setLayerRecursively(target.parent()->gameObject().layer());
}

void ARManager::activate(const Ref<GameObject>& object, bool active, const char* field) {
    setActiveRef(object, active, *this, field);
}

void ARManager::activateDoor(bool active) {
    if (isSet(doorObject, *this, "doorObject")) doorObject->gameObject().setActive(active);
}

bool ARManager::reparent(const Ref<Transform>& object, const char* objectField, Transform* parent, const char* parentField) {
    if (!isSet(object, *this, objectField) || !isSet(parent, *this, parentField)) return false;
    object->setParent(parent, true);
    return true;
}

void ARManager::enableAnimator(bool enabled) {
    if (isSet(doorAnimator, *this, "doorAnimator")) doorAnimator->setEnabled(enabled);
}

void ARManager::showMenus(bool lsarMenu, bool arMenu) {
    activate(LSARMenuGUI, lsarMenu, "LSARMenuGUI");
    activate(ARMenuGUI, arMenu, "ARMenuGUI");
}

void ARManager::resetLocalPose(const Ref<Transform>& object, const char* field) {
    if (!isSet(object, *this, field)) return;
    object->setLocalPosition(Vec3(0));
    object->setLocalRotation(Quat(1, 0, 0, 0));
    object->setLocalScale(Vec3(1));
}

void registerARManager(TypeRegistry& r) {
    r.add<ARManager>("ARManager")
        .field("LSARPlacingDoorChild", &ARManager::LSARPlacingDoorChild)
        .field("LSARConfirmedDoorChild", &ARManager::LSARConfirmedDoorChild)
        .field("ARDoorChild", &ARManager::ARDoorChild)
        .field("doorObject", &ARManager::doorObject)
        .field("LSARDoorPositionObject", &ARManager::LSARDoorPositionObject)
        .field("buttonBar", &ARManager::buttonBar)
        .field("LSARMenuGUI", &ARManager::LSARMenuGUI)
        .field("ARMenuGUI", &ARManager::ARMenuGUI)
        .field("bevestigKnop", &ARManager::bevestigKnop)
        .field("trackerParent", &ARManager::trackerParent)
        .field("trackerGroundPlane", &ARManager::trackerGroundPlane)
        .field("fallbackLSAR", &ARManager::fallbackLSAR)
        .field("LSARParent", &ARManager::LSARParent)
        .field("trackerCamera", &ARManager::trackerCamera)
        .field("trackerCameraLSAR", &ARManager::trackerCameraLSAR)
        .field("dragCollider", &ARManager::dragCollider)
        .field("trackerObject", &ARManager::trackerObject)
        .field("groundplane", &ARManager::groundplane)
        .field("planefinder", &ARManager::planefinder)
        .field("doorAnimator", &ARManager::doorAnimator)
        .operation("setModeLSARPlacing", &ARManager::setModeLSARPlacing)
        .operation("setModeLSARConfirmed", &ARManager::setModeLSARConfirmed)
        .operation("setModeARMarker", &ARManager::setModeARMarker)
        .operation("setModeNone", &ARManager::setModeNone)
        .operation("setLastMode", &ARManager::setLastMode);
}

} // namespace ds
