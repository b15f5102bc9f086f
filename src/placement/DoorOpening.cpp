/*
 * Works out how the door opens from the current series and the sliding choice, and builds the
 * leaf's placement, the animator's states and the floor mark to suit that and the door's size.
 * Each late update compares kind and size with what was last built and rebuilds on a difference,
 * so nothing has to announce a change. Opening and closing only set open_ and the animator's
 * "open" parameter, and the states do the moving. A rebuild reads open_ to put the door straight
 * into its resting pose, even when it was halfway through a swing.
 */
#include "placement/DoorOpening.h"

#include "catalogue/DoorSizeChoice.h"
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "placement/SlidingChoice.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

namespace {
constexpr float kPivotInset = 0.25f;   // of the width, from the hinge side
constexpr float kMarkHeight = 0.003f;  // above the floor, so the room's floor never hides it
constexpr int kArcSteps = 24;

// A single key in a looping clip keeps the pose for as long as the state lasts.
AnimationClip holdClip(const LeafPose& pose) {
    AnimationClip clip;
    clip.loop = true;
    clip.length = 1;
    clip.position = {{0, pose.position}};
    clip.rotation = {{0, Vec3(0, pose.yawDegrees, 0)}};
    return clip;
}

AnimationClip moveClip(const LeafPose& from, const LeafPose& to, float seconds) {
    AnimationClip clip;
    clip.length = seconds;
    clip.position = {{0, from.position}, {seconds, to.position}};
    clip.rotation = {{0, Vec3(0, from.yawDegrees, 0)}, {seconds, Vec3(0, to.yawDegrees, 0)}};
    return clip;
}

// A flat fan about centre from the direction of angle a0 to a1 (degrees about the vertical, 0 along
// +x, +90 along -z), radius r.
void addFan(std::vector<Vec3>& v, std::vector<uint32_t>& t, Vec3 centre, float r, float a0, float a1) {
    // Indices count from here, so several fans can share the same vectors, as the two of a pivot
    // door do.
    const uint32_t base = uint32_t(v.size());
    v.push_back(centre);
    // One rim point more than there are steps, as each triangle needs two neighbours: 0 to 90
    // degrees in 24 steps puts the points 3.75 degrees apart.
    for (int i = 0; i <= kArcSteps; ++i) {
        const float a = (a0 + (a1 - a0) * float(i) / kArcSteps) * kDegToRad;
        v.push_back(centre + Vec3(std::cos(a), 0, -std::sin(a)) * r);
    }
    for (uint32_t i = 1; i <= uint32_t(kArcSteps); ++i) t.insert(t.end(), {base, base + i, base + i + 1});
}

void addRectangle(std::vector<Vec3>& v, std::vector<uint32_t>& t, float x0, float x1, float z0, float z1) {
    const uint32_t base = uint32_t(v.size());
    v.insert(v.end(), {Vec3(x0, kMarkHeight, z0), Vec3(x1, kMarkHeight, z0), Vec3(x1, kMarkHeight, z1), Vec3(x0, kMarkHeight, z1)});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
} // namespace

// The point the door turns about, in door space with the closed leaf centred on x = 0. For a width
// of 0.83 a turning door has it at the edge, x = -0.415, and a pivot door a quarter of the width
// further in, at x = -0.2075. A sliding door does not turn and keeps the origin.
Vec3 openingAxis(OpeningKind kind, float w) {
    switch (kind) {
    case OpeningKind::Turning: return {-w / 2, 0, 0};
    case OpeningKind::Pivot: return {-w / 2 + kPivotInset * w, 0, 0};
    case OpeningKind::Sliding: break;
    }
    return {0, 0, 0};
}

LeafPose closedPose(OpeningKind kind, float w) { return {openingAxis(kind, w), 0}; }

LeafPose openPose(OpeningKind kind, float w) {
    // One full width aside, so the open leaf ends where the closed one begins.
    if (kind == OpeningKind::Sliding) return {Vec3(-w, 0, 0), 0};
    return {openingAxis(kind, w), 90};
}

// The resting states have no exit time and leave as soon as "open" changes; the moving states have
// no condition and leave at the end of their clip. A close during Opening therefore lets the swing
// finish, passes through Open and then starts Closing. The first number in each transition is a
// position in this list, so the order of the states must match.
std::shared_ptr<AnimatorController> makeOpeningController(OpeningKind kind, float w, float seconds) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "DoorOpening";
    c->parameters = {{"open", false}};
    const LeafPose closed = closedPose(kind, w), opened = openPose(kind, w);
    // Closed 0, Opening 1, Open 2, Closing 3
    c->states = {{"Closed", holdClip(closed), 1, {{1, {{"open", true}}, std::nullopt}}},
                 {"Opening", moveClip(closed, opened, seconds), 1, {{2, {}, 1.0f}}},
                 {"Open", holdClip(opened), 1, {{3, {{"open", false}}, std::nullopt}}},
                 {"Closing", moveClip(opened, closed, seconds), 1, {{0, {}, 1.0f}}}};
    return c;
}

std::shared_ptr<Mesh> makeFloorMark(OpeningKind kind, float w) {
    std::vector<Vec3> v;
    std::vector<uint32_t> t;
    const Vec3 axis = openingAxis(kind, w) + Vec3(0, kMarkHeight, 0);
    switch (kind) {
    case OpeningKind::Turning: addFan(v, t, axis, w, 0, 90); break;
    case OpeningKind::Pivot:
        // The two radii add up to the leaf's width: 0.6225 and 0.2075 for a width of 0.83.
        addFan(v, t, axis, w * (1 - kPivotInset), 0, 90);     // the long side, into the room
        addFan(v, t, axis, w * kPivotInset, 180, 270);        // the short side, behind
        break;
    // Covers the closed leaf, -w / 2 to w / 2, and the open one, -1.5 * w to -w / 2.
    case OpeningKind::Sliding: addRectangle(v, t, -1.5f * w, w / 2, -0.08f, 0.0f); break;
    }
    // both sides: the mark is seen from above whatever the mirror of the turning direction
    const size_t one = t.size();
    // The count is taken beforehand because t grows in the loop; each triangle is added again with
    // its last two corners swapped, which makes it face the other way.
    for (size_t i = 0; i < one; i += 3) t.insert(t.end(), {t[i], t[i + 2], t[i + 1]});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "openingFloorMark";
    // Needs the number of vertices, so it must come before v is moved into the mesh.
    std::vector<Vec3> normals(v.size(), Vec3(0, 1, 0));
    mesh->setGeometry(std::move(v), std::move(normals), {}, {std::move(t)});
    return mesh;
}

OpeningKind DoorOpening::kind() const {
    const Serie* serie = seriesManager ? seriesManager->getCurrentSerie() : nullptr;
    if (!serie) return OpeningKind::Turning;
    // the sliding choice outlives a change of series; it counts where the series can slide
    if (options && options->getSlidingDoorChosen() && serie->isSlidingDoorCompatible) return OpeningKind::Sliding;
    // The order decides for series that allow several kinds: hinges win over pivot and sliding,
    // and pivot wins over sliding unless sliding was chosen above.
    if (serie->isPivotingDoorCompatible && !serie->isHingeDoorCompatible) return OpeningKind::Pivot;
    if (serie->isSlidingDoorCompatible && !serie->isHingeDoorCompatible) return OpeningKind::Sliding;
    return OpeningKind::Turning;
}

DoorSize DoorOpening::size() const {
    // The size choice goes before the product's own size, which counts only when no choice is
    // connected.
    if (sizes) return sizes->currentSize();
    const Product* door = seriesManager ? seriesManager->getCurrentProduct() : nullptr;
    return door ? door->size() : DoorSize{};
}

// Lets callers ask without checking their reference first: an empty one gives the default size.
DoorSize sizeOf(const Ref<DoorOpening>& door) { return door ? door->size() : DoorSize{}; }

void DoorOpening::onStart() {
    requireSet(*this, &DoorOpening::swing);
    requireSet(*this, &DoorOpening::leaf);
    // Runs even when a reference is missing, as rebuild skips the steps that lack one.
    rebuild();
}

void DoorOpening::onLateUpdate() {
    if (!built_ || kind() != builtKind_ || !(size() == builtSize_)) rebuild();
}

void DoorOpening::rebuild() {
    builtKind_ = kind();
    builtSize_ = size();
    built_ = true;
    const float w = float(builtSize_.width) / 1000, h = float(builtSize_.height) / 1000;
    if (leaf) {
        // The opposite of the swing's closed position, so the two offsets cancel and the closed
        // leaf stays centred whichever axis is used.
        leaf->setLocalPosition(-openingAxis(builtKind_, w));
        // Width and height scale from the model's own measures; the thickness stays as modelled.
        leaf->setLocalScale(Vec3(w / kModelLeafWidth, h / kModelLeafHeight, 1));
    }
    if (swing) {
        swing->controller = makeOpeningController(builtKind_, w, seconds);
        // a door that was open stays open at its new size, without swinging again
        swing->play(open_ ? "Open" : "Closed");
        // The new controller starts with "open" false, which would send a door in the Open state
        // straight into Closing.
        swing->setBool("open", open_);
        const LeafPose pose = open_ ? openPose(builtKind_, w) : closedPose(builtKind_, w);
        // Set directly as well, so the pose does not wait for the animator to apply its clip.
        swing->transform().setLocalPosition(pose.position);
        swing->transform().setLocalRotation(euler(Vec3(0, pose.yawDegrees, 0)));
    }
    if (floorMark)
        if (auto* renderer = floorMark->getComponent<MeshRenderer>()) renderer->mesh = makeFloorMark(builtKind_, w);
    showFloorMark();
}

// Follows open_ and not the animation: the mark appears when the door starts to open and goes when
// it starts to close.
void DoorOpening::showFloorMark() { setActiveRef(*this, &DoorOpening::floorMark, open_); }

void DoorOpening::open() {
    // Recorded even without a swing, so the floor mark and a later rebuild still follow it.
    open_ = true;
    if (requireSet(*this, &DoorOpening::swing)) swing->setBool("open", true);
    showFloorMark();
}

void DoorOpening::close() {
    open_ = false;
    if (requireSet(*this, &DoorOpening::swing)) swing->setBool("open", false);
    showFloorMark();
}

void DoorOpening::toggleOpen() { open_ ? close() : open(); }

void DoorOpening::otherSide() {
    otherSide_ = !otherSide_;
    // Turns the whole door half round on the vertical and replaces its local rotation; rebuild
    // leaves this rotation alone, so the side survives a change of size or series.
    transform().setLocalRotation(euler(Vec3(0, otherSide_ ? 180.0f : 0.0f, 0)));
}

void DoorOpening::reset() {
    // Must be cleared before rebuild, which picks the state and pose from it.
    open_ = false;
    otherSide_ = false;
    transform().setLocalRotation(identityRotation());
    rebuild(); // the swing straight to its closed pose
}

void registerDoorOpening(TypeRegistry& r) {
    r.add<DoorOpening>("DoorOpening")
        .field("swing", &DoorOpening::swing, Required)
        .field("leaf", &DoorOpening::leaf, Required)
        .field("floorMark", &DoorOpening::floorMark)
        .field("seriesManager", &DoorOpening::seriesManager, Required)
        .field("options", &DoorOpening::options)
        .field("sizes", &DoorOpening::sizes)
        .field("seconds", &DoorOpening::seconds)
        .operation("toggleOpen", &DoorOpening::toggleOpen)
        .operation("open", &DoorOpening::open)
        .operation("close", &DoorOpening::close)
        .operation("otherSide", &DoorOpening::otherSide)
        .operation("reset", &DoorOpening::reset);
}

} // namespace ds
