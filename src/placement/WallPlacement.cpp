/*
 * Holds the door against a tracked wall by computing its pose from that wall again in each late
 * update. placeInWall turns the screen's middle into a hit and passes it to OnWallHitTest, which
 * snaps once and keeps the wall in wall_; after that onLateUpdate snaps wherever a drag has put
 * the door. wall_ being set is what counts as in the wall, and the frame, the menus and the twist
 * lock follow it. leaveWall clears wall_ and pose_ together.
 */
#include "placement/WallPlacement.h"

#include "placement/DoorOpening.h"
#include "placement/ObjectSelectHandler.h"
#include "platform/ar/ArTracking.h"
#include "platform/ar/FloorFinder.h"
#include "platform/ar/HitTestResult.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void WallPlacement::onStart() {
    setActiveRef(*this, &WallPlacement::frame, framedInPhoto_);
    showMenus();
}

void WallPlacement::placeInWall() {
    if (!requireSet(*this, &WallPlacement::planeFinder)) return;
    const Input& input = Input::current();
    // Screen pixels: a view of 1080 by 2400 is tested at (540, 1200).
    const auto hit = planeFinder->hitTestPlanes(Vec2(input.screenWidth(), input.screenHeight()) * 0.5f);
    if (!hit || hit->kind != PlaneKind::Wall) {
        logInfo("WALL: no wall found in the middle of the view", this);
        return;
    }
    OnWallHitTest(hit.get());
}

void WallPlacement::OnWallHitTest(const HitTestResult* hit) {
    if (!hit || hit->kind != PlaneKind::Wall) return;
    // The hit carries just the plane's id, and tracking may have dropped that plane by now, in
    // which case the tap is ignored.
    const std::optional<TrackedPlane> wall = ArTracking::current().findPlane(hit->planeId);
    if (!wall) return;
    if (!snap(*wall, hit->position)) {
        logWarning("WALL: the wall is too short for the door", this);
        return;
    }
    // Stored after the snap succeeded, so a wall that is too short does not replace the one in
    // use. Later frames snap to this copy and do not look the plane up again.
    wall_ = wall;
    setActiveRef(*this, &WallPlacement::stage, true);
    setActiveRef(*this, &WallPlacement::frame, true);
    if (requireSet(*this, &WallPlacement::selection)) selection->lockTwist(true);
    showMenus();
}

bool WallPlacement::snap(const TrackedPlane& wall, const Vec3& point) {
    // Without a model the hinges count as left; a model scale of x = -1 puts them right.
    const bool hingeLeft = !model || model->localScale().x >= 0; // the turning direction's mirror
    const DoorFrameSizes sizes = frameSizesFor(sizeOf(door));
    pose_ = snapToWall(wall, point, sizes, hingeLeft);
    if (!pose_) return false;
    transform().setPosition(pose_->position);
    transform().setRotation(pose_->rotation);
    if (model) model->setLocalPosition(Vec3(0)); // no floating in a wall
    return true;
}

void WallPlacement::onLateUpdate() {
    if (!wall_) return;
    // With no roomParent set this test is skipped and a change of parent does not end the
    // placement.
    if (roomParent && transform().parent() != roomParent.get()) {
        leaveWall(); // the room was left: the door is wherever it was put
        return;
    }
    // a drag moved the door: it follows along the wall
    if (!snap(*wall_, transform().position())) leaveWall();
}

void WallPlacement::onDisable() {
    if (wall_) leaveWall();
}

void WallPlacement::loosen() {
    if (!wall_ || !pose_) return;
    // Undoes the offset snapToWall added, giving the floor point on the wall's surface. With the
    // surface at z = 2, a normal of +z and steppedOut 0.6, the target lies at z = 2.6. All of this
    // is read before leaveWall, which empties wall_ and pose_.
    const Vec3 foot = pose_->position - wall_->normal * frameSizesFor(sizeOf(door)).wallSurfaceZ();
    const Vec3 target = foot + wall_->normal * steppedOut;
    const Quat facing = pose_->rotation;
    leaveWall();
    // back where the ground placement keeps the door, and that place moved to stand it on the floor
    transform().setLocalPosition(Vec3(0));
    transform().setLocalRotation(identityRotation());
    if (stage) {
        Transform& s = stage->transform();
        // With the door under the stage, this turn brings the door's world rotation to facing. It
        // comes before the move, because turning the stage also shifts the door, and the next line
        // measures the distance still left.
        s.setRotation(facing * glm::inverse(transform().rotation()) * s.rotation());
        s.setPosition(s.position() + target - transform().position());
    } else {
        transform().setPosition(target);
        transform().setRotation(facing);
    }
}

void WallPlacement::leaveWall() {
    wall_.reset();
    pose_.reset();
    setActiveRef(*this, &WallPlacement::frame, framedInPhoto_);
    if (selection) selection->lockTwist(false);
    showMenus();
}

void WallPlacement::setFramedInPhoto(bool framed) {
    framedInPhoto_ = framed;
    // framedInPhoto_ is set before this call because leaveWall shows or hides the frame by it.
    if (framed && wall_) leaveWall(); // the photo's doorway holds it now
    setActiveRef(*this, &WallPlacement::frame, framed || isInWall());
}

void WallPlacement::showMenus() {
    setActiveRef(*this, &WallPlacement::inWallMenu, isInWall());
    setActiveRef(*this, &WallPlacement::looseMenu, !isInWall());
}

void registerWallPlacement(TypeRegistry& r) {
    r.add<WallPlacement>("WallPlacement")
        .field("planeFinder", &WallPlacement::planeFinder, Required)
        .field("door", &WallPlacement::door, Required)
        .field("model", &WallPlacement::model, Required)
        .field("selection", &WallPlacement::selection)
        .field("roomParent", &WallPlacement::roomParent)
        .field("stage", &WallPlacement::stage)
        .field("frame", &WallPlacement::frame)
        .field("inWallMenu", &WallPlacement::inWallMenu)
        .field("looseMenu", &WallPlacement::looseMenu)
        .field("steppedOut", &WallPlacement::steppedOut)
        .operation("placeInWall", &WallPlacement::placeInWall)
        .operation("OnWallHitTest", &WallPlacement::OnWallHitTest)
        .operation("loosen", &WallPlacement::loosen);
}

} // namespace ds
