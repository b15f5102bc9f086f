/*
 * Turns touches into movement and scale of one target, frame by frame. onStart settles which
 * transform that is, and onUpdate does nothing without it. One moving finger slides the target
 * along the axes of cam; two moving fingers go through checkForMultiTouch, which picks the next
 * scale and hands it to scaleFromPosition. The touch count keeps the two apart, so a single frame
 * never both slides and scales.
 */
#include "placement/PinchZoom.h"

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace ds {

Vec3 PinchZoom::prevPos{0, 0, 0};

void PinchZoom::onStart() {
    // The fallback has to come first, because the next line already reads the target's position.
    if (!targetTransform) targetTransform = &transform();
    originalPos = targetTransform->localPosition();
    isMousePressed = false;
    requireSet(*this, &PinchZoom::cam); // told once; a drag then skips the move quietly
}

void PinchZoom::onUpdate() {
    if (!targetTransform) return; // destroyed since the first frame
    const Input& input = Input::current();
    if (input.mouseButtonDown(kLeftMouseButton)) isMousePressed = true;
    else if (input.mouseButtonUp(kLeftMouseButton)) isMousePressed = false;

    if (isMousePressed && input.touchCount() == 1 && input.touch(0).phase == TouchPhase::Moved) {
        Transform& target = *targetTransform;
        const Vec3 s = target.localScale();
        // Sliding stops only when both axes are below 0.3; a target pinched down to exactly 0.3
        // still slides.
        const bool tooSmall = s.x < MIN_SCALE && s.y < MIN_SCALE;
        if (!tooSmall && cam) {
            // With moveSpeed 0.01 a finger movement of 50 pixels becomes 0.5 world units.
            const Vec2 v = input.touch(0).deltaPosition * moveSpeed;
            target.setPosition(target.position() + v.x * cam->right());
            target.setPosition(target.position() + v.y * cam->up());
        }
    }
    checkForMultiTouch();
}

void PinchZoom::checkForMultiTouch() {
    const Input& input = Input::current();
    if (input.touchCount() != 2) return;
    const Touch& first = input.touch(0);
    const Touch& second = input.touch(1);
    if (first.phase != TouchPhase::Moved || second.phase != TouchPhase::Moved) return;
    if (const Camera* main = Camera::main()) midPoint = Vec2(main->screenToWorldPoint(Vec3(0)));
    curDist = first.position - second.position;
    // The earlier finger distance is rebuilt from the deltas, so nothing has to be remembered
    // between frames: fingers now 200 apart that each moved 5 outward were 190 apart, a change of
    // 10, which enlarges.
    prevDist = (first.position - first.deltaPosition) - (second.position - second.deltaPosition);
    const float change = glm::length(curDist) - glm::length(prevDist);
    const Vec3 s = targetTransform->localScale();
    Vec3 next;
    if (change > 0) {
        // One axis at the limit stops both.
        if (s.x >= MAXSCALE || s.y >= MAXSCALE) return;
        // Only the sign of change counts, not its size; the min keeps 5.98 + 0.03 at 6. Depth is
        // set to 1 whatever it was.
        next = Vec3(std::min(s.x + scale_factor, MAXSCALE), std::min(s.y + scale_factor, MAXSCALE), 1);
    } else if (change < 0) {
        if (s.x <= MIN_SCALE || s.y <= MIN_SCALE) return;
        next = Vec3(std::max(s.x - scale_factor, MIN_SCALE), std::max(s.y - scale_factor, MIN_SCALE), 1);
    } else {
        return; // no change, or not a number
    }
    scaleFromPosition(next, Vec3(midPoint.x, midPoint.y, 0));
}

void PinchZoom::scaleFromPosition(const Vec3& scale, const Vec3& fromPos) {
    targetTransform->setLocalScale(scale);
    prevPos = fromPos;
}

void registerPinchZoom(TypeRegistry& r) {
    r.add<PinchZoom>("PinchZoom")
        .field("moveSpeed", &PinchZoom::moveSpeed)
        .field("cam", &PinchZoom::cam, Required)
        .field("targetTransform", &PinchZoom::targetTransform);
}

} // namespace ds
