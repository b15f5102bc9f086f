#pragma once
// Anchors the door on the detected floor: the floor finder hands each tap's hit test to
// OnInteractiveHitTest; a hit not hidden behind a collider becomes a plane anchor and an anchor
// object, the stage is hung under it facing the viewer about the vertical axis, the previous
// anchor is destroyed and the door's selection toggled. A new spot takes the door back to the
// stage's origin, however it was dragged or turned. The "tap the floor" hint shows only while no
// door stands on the floor.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class Camera;
class Collider;
class HitTestResult;
class ObjectSelectHandler;
class PositionalDeviceTracker;
class TypeRegistry;

class DeployStageOnce : public Component {
public:
    Ref<GameObject> AnchorStage; // carries the door; hidden until the first anchoring
    Ref<ObjectSelectHandler> objectSelectHandler;
    Ref<Collider> doorCollider; // carried for the scene data
    Ref<Camera> trackerCamera;  // the occlusion ray starts here
    Ref<GameObject> placeHint;  // tells the user to tap the floor; shown while the stage is hidden

    // Bound to the floor finder; null: the tap met no floor.
    void OnInteractiveHitTest(const HitTestResult* result);
    void hide(); // the stage, and with it the door, until the next anchoring

protected:
    void onCreate() override;  // asks to hear when the tracking has started
    void onDestroy() override;
    void onStart() override;

private:
    // runtime state
    PositionalDeviceTracker* _deviceTracker = nullptr; // once the tracking has started
    Ref<GameObject> _previousAnchor;

    void OnTrackerStarted();
    void showStage(bool shown);
    // Completes an anchoring after one frame, the next drawn frame and one more frame.
    Routine onInteractiveHitTestlate(Ref<GameObject> anchor);
};

void registerDeployStageOnce(TypeRegistry& registry);

} // namespace ds
