#include "placement/DeployStageOnce.h"

#include "placement/ObjectSelectHandler.h"
#include "platform/ar/ArTracking.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Random.h"

namespace ds {

namespace {
// Together with the owner this name identifies the callback, so registering and unregistering must
// use the same one.
constexpr const char* kStartedCallback = "OnTrackerStarted";
constexpr const char* kNoHit = "Hit test is invalid or AnchorStage not set";
// The room and the user interface never hide the floor from the camera.
constexpr LayerMask kOcclusionLayers = kDefaultRaycastLayers & ~(1u << kUiLayer) & ~(1u << kRoomLayer);
} // namespace

void DeployStageOnce::onCreate() {
    ArTracking::current().registerStartedCallback(this, kStartedCallback, [this] { OnTrackerStarted(); });
}

// The registered callback captures this object and would be left pointing at a destroyed component
// if it stayed registered.
void DeployStageOnce::onDestroy() { ArTracking::current().unregisterStartedCallback(this, kStartedCallback); }

void DeployStageOnce::onStart() {
    if (!AnchorStage) logInfo("AnchorStage must be specified", this);
    else showStage(false);
}

void DeployStageOnce::showStage(bool shown) {
    if (AnchorStage) AnchorStage->setActive(shown);
    if (placeHint) placeHint->setActive(!shown);
}

void DeployStageOnce::OnTrackerStarted() { _deviceTracker = ArTracking::current().positionalDeviceTracker(); }

void DeployStageOnce::hide() {
    if (requireSet(*this, &DeployStageOnce::AnchorStage)) showStage(false);
}

void DeployStageOnce::OnInteractiveHitTest(const HitTestResult* result) {
    if (!result) {
        logWarning(kNoHit, this);
        return;
    }
    if (!requireSet(*this, &DeployStageOnce::trackerCamera)) return;
    const Vec3 origin = trackerCamera->transform().position();
    // no length limit: whatever lies in line with the tap, before or behind the floor, takes it
    if (Physics::raycast(Ray(origin, result->position - origin), kInfiniteDistance, kOcclusionLayers)) return;
    if (!AnchorStage) {
        logWarning(kNoHit, this);
        return;
    }
    if (!_deviceTracker) {
        logWarning("AR tracking has not started yet: nothing placed", this);
        return;
    }
    logWarning("creating groundplane anchor...", this);
    _deviceTracker->createPlaneAnchor(newGuid(), *result);
    GameObject* anchor = GameObject::create();
    anchor->transform().setPosition(result->position);
    anchor->transform().setRotation(result->rotation);
    startRoutine(onInteractiveHitTestlate(anchor));
}

Routine DeployStageOnce::onInteractiveHitTestlate(Ref<GameObject> anchor) {
    co_await nextFrame();
    co_await drawnFrame();
    co_await nextFrame();
    if (anchor && requireSet(*this, &DeployStageOnce::AnchorStage)) {
        Transform& stage = AnchorStage->transform();
        stage.setParent(&anchor->transform(), true);
        stage.setLocalPosition(Vec3(0));
        const Camera* viewer = Camera::main() ? Camera::main() : trackerCamera.get();
        if (viewer) stage.lookAt(viewer->transform().position());
        // upright, whatever the camera's pitch: only the turn about the vertical stays
        stage.setLocalRotation(euler(Vec3(0, stage.localEulerAngles().y, 0)));
        showStage(true);
        // a drag or a twist moved the door on the stage: a new spot takes the door itself, as it
        // takes the stage, facing the viewer
        if (requireSet(*this, &DeployStageOnce::objectSelectHandler)) {
            Transform& door = objectSelectHandler->transform();
            if (door.isChildOf(stage)) {
                door.setLocalPosition(Vec3(0));
                door.setLocalRotation(identityRotation());
            }
        }
    }
    if (_previousAnchor) {
        // a new anchor that vanished before taking the stage leaves it on this one: keep it where it is
        if (AnchorStage && AnchorStage->transform().parent() == &_previousAnchor->transform())
            AnchorStage->transform().setParent(nullptr, true);
        destroy(_previousAnchor.get());
    }
    _previousAnchor = anchor;
    if (requireSet(*this, &DeployStageOnce::objectSelectHandler)) objectSelectHandler->activateDoor();
}

void registerDeployStageOnce(TypeRegistry& r) {
    r.add<DeployStageOnce>("DeployStageOnce")
        .field("AnchorStage", &DeployStageOnce::AnchorStage)
        .field("objectSelectHandler", &DeployStageOnce::objectSelectHandler, Required)
        .field("doorCollider", &DeployStageOnce::doorCollider)
        .field("trackerCamera", &DeployStageOnce::trackerCamera, Required)
        .field("placeHint", &DeployStageOnce::placeHint)
        .operation("OnInteractiveHitTest", &DeployStageOnce::OnInteractiveHitTest)
        .operation("hide", &DeployStageOnce::hide);
}

} // namespace ds
