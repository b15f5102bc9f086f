#pragma once
// How the door in the room opens: a turning door swings 90 degrees on its hinges, a pivot door
// turns 90 degrees on its pivot, a sliding door slides along its rail by its width, each over
// `seconds` through the swinging object's Animator, whose controller is made here for the door's
// kind and size. While the door is open the floor shows the space it needs: the swing's arc or the
// slide's travel. The leaf takes the door's ordered size.
//
// Door space is the modelled door's: hinges on its left (-x) seen from the room side (-z); the
// turning direction's mirror above this object makes a right-hand door of it.
#include "catalogue/DoorSize.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <memory>

namespace ds {

class Animator;
class AnimatorController;
class DoorSizeChoice;
class Mesh;
class SeriesManager;
class SlidingChoice;
class Transform;
class TypeRegistry;

enum class OpeningKind { Turning, Pivot, Sliding };

struct LeafPose {
    Vec3 position{0, 0, 0};
    float yawDegrees = 0;
};

// The axis the moving part turns about, on the floor: the hinge line, the pivot (a quarter of the
// width in from the hinge side) or, for a sliding door, its centre.
Vec3 openingAxis(OpeningKind kind, float leafWidth);
// The moving object's local pose, closed and open: a turn of +90 degrees brings the free edge into
// the room; a sliding door moves towards -x, away from its grip.
LeafPose closedPose(OpeningKind kind, float leafWidth);
LeafPose openPose(OpeningKind kind, float leafWidth);
// The controller: states "Closed", "Opening", "Open", "Closing", the parameter "open".
std::shared_ptr<AnimatorController> makeOpeningController(OpeningKind kind, float leafWidth, float seconds);
// The floor mark: the swept area (arc, both arcs of a pivot door, or the slide's strip), flat
// just above the floor and seen from both sides.
std::shared_ptr<Mesh> makeFloorMark(OpeningKind kind, float leafWidth);

class DoorOpening : public Component {
public:
    Ref<Animator> swing;          // on the moving object, a child of this one
    Ref<Transform> leaf;          // the leaf and its hardware, under the swing; scaled to the size
    Ref<GameObject> floorMark;    // given its mesh here; shown while open
    Ref<SeriesManager> seriesManager;
    Ref<SlidingChoice> options;   // the opening options
    Ref<DoorSizeChoice> sizes;    // without it the catalogue's size
    float seconds = 1;            // to open or to close

    void toggleOpen();
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Turns the door about its vertical axis, so that the other face (the push side, with the
    // hardware's twin) faces the room; again: back.
    void otherSide();
    bool showsOtherSide() const { return otherSide_; }
    void reset(); // closed at once, the front to the room: as the configurator shows the door

    // Sliding when chosen for a series that can slide (or one that only slides), pivot for a series
    // that pivots only, else turning.
    OpeningKind kind() const;
    DoorSize size() const;

protected:
    void onStart() override;
    void onLateUpdate() override; // follows the door's kind and size

private:
    void rebuild();
    void showFloorMark();

    // runtime state
    bool open_ = false;
    bool otherSide_ = false;
    bool built_ = false;
    OpeningKind builtKind_ = OpeningKind::Turning;
    DoorSize builtSize_;
};

// The size of the door a view follows; 0 by 0 without one.
DoorSize sizeOf(const Ref<DoorOpening>& door);

void registerDoorOpening(TypeRegistry& registry);

} // namespace ds
