#pragma once
// The door in a wall the tracking has found: "In de muur" (or a tap on a found wall) snaps the
// door into the wall under the middle of the view (or the tap), and from then on it is held there
// each frame: dragging it moves it along the wall only, never past a corner; it cannot be
// twisted, and its floating is held still. The frame is shown meanwhile. "Los" stands it on the
// floor again, a little in front of the wall. Leaving the room (the door taken from roomParent) or
// hiding the door ends the wall placement too, leaving the door where that puts it.
//
// On the door object that the ground placement moves and the selection drags.
#include "placement/WallSnap.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <optional>

namespace ds {

class DoorOpening;
class FloorFinder;
class HitTestResult;
class ObjectSelectHandler;
class Transform;
class TypeRegistry;

class WallPlacement : public Component {
public:
    Ref<FloorFinder> planeFinder;         // "In de muur" hit-tests the middle of its camera's view
    Ref<DoorOpening> door;                // the door's size
    Ref<Transform> model;                 // held still in the wall; its mirror gives the hinge side
    Ref<ObjectSelectHandler> selection;   // no twisting in the wall
    Ref<Transform> roomParent;            // the door's parent in the room
    Ref<GameObject> stage;                // shown with the door in the wall: it may not stand anywhere yet
    Ref<GameObject> frame;                // shown while in the wall, or in a photo's doorway
    Ref<GameObject> inWallMenu;           // shown while in the wall ("Los")
    Ref<GameObject> looseMenu;            // shown while not ("In de muur")
    float steppedOut = 0.6f;              // metres in front of the wall that "Los" stands the door

    void placeInWall();                         // the wall in the middle of the view; logged when none
    void OnWallHitTest(const HitTestResult* hit); // bound to the plane finder's wall taps
    void loosen();                              // "Los"
    bool isInWall() const { return wall_.has_value(); }
    // The door drawn into a photo stands in the photo's doorway: framed as in a wall.
    void setFramedInPhoto(bool framed);
    int wallId() const { return wall_ ? wall_->id : 0; }
    const std::optional<WallPose>& pose() const { return pose_; }

protected:
    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override; // hidden with its stage ("Opnieuw"): out of the wall

private:
    bool snap(const TrackedPlane& wall, const Vec3& point);
    void leaveWall();
    void showMenus();

    // runtime state
    std::optional<TrackedPlane> wall_;
    std::optional<WallPose> pose_;
    bool framedInPhoto_ = false;
};

void registerWallPlacement(TypeRegistry& registry);

} // namespace ds
