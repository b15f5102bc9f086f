/*
 * Turns taps on the screen into hit results and hands each to a bound operation in a later frame.
 * An update first lets ArTracking observe the camera's view, then delivers a result pending from
 * an earlier frame, and looks for a new tap last. latest_ owns the result, and pendingSince_ says
 * that it still has to be handed over.
 */
#include "platform/ar/FloorFinder.h"

#include "platform/ar/ArTracking.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/events/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace ds {

namespace {
// A tap moves less than this, in inches on the screen.
constexpr float kTapSlopInches = 0.1f;
} // namespace

// May be null, so callers check the result before using it.
const Camera* FloorFinder::camera() const { return arCamera ? arCamera.get() : Camera::main(); }

std::unique_ptr<HitTestResult> FloorFinder::hitTest(Vec2 screenPoint) const {
    const Camera* camera = this->camera();
    if (!camera || !ArTracking::current().isTrackingFloor()) return nullptr;
    const Ray ray = camera->screenPointToRay(Vec3(screenPoint, 0));
    // the floor is only ahead of a ray that points down, from a camera above it
    if (ray.direction.y > -1e-4f || ray.origin.y <= 0) return nullptr;
    // From a height of 1.5 with direction.y = -0.5 the parameter is 3, which brings y to 0. The
    // checks above keep the divisor away from zero and the parameter positive.
    const Vec3 point = ray.getPoint(-ray.origin.y / ray.direction.y);
    Vec3 heading(ray.direction.x, 0, ray.direction.z);
    if (glm::length(heading) < 1e-4f) {
        const Vec3 up = upAxis(camera->transform().rotation());
        heading = Vec3(up.x, 0, up.z); // straight down: the top of the screen leads
    }
    // If the camera's up axis has no horizontal part either, there is no heading to normalize and
    // the identity is used.
    const Quat rotation = glm::length(heading) < 1e-4f ? identityRotation() : lookRotation(glm::normalize(heading));
    return std::make_unique<HitTestResult>(Vec3(point.x, 0, point.z), rotation);
}

std::unique_ptr<HitTestResult> FloorFinder::hitTestPlanes(Vec2 screenPoint) const {
    std::unique_ptr<HitTestResult> nearest = hitTest(screenPoint);
    const Camera* camera = this->camera();
    if (!camera) return nearest;
    const Ray ray = camera->screenPointToRay(Vec3(screenPoint, 0));
    // A unit direction makes the wall distances below true lengths, comparable with the length
    // measured to the floor hit.
    const Vec3 direction = glm::normalize(ray.direction);
    float best = nearest ? glm::length(nearest->position - ray.origin) : std::numeric_limits<float>::infinity();
    for (const TrackedPlane& wall : ArTracking::current().walls()) {
        const float towards = glm::dot(direction, wall.normal);
        if (towards > -1e-4f) continue; // along the wall, or from behind it
        // For a wall 3 m ahead and towards = -0.6 this is -3 / -0.6 = 5 m along the ray.
        const float distance = glm::dot(wall.center - ray.origin, wall.normal) / towards;
        const Vec3 point = ray.origin + direction * distance;
        if (distance <= 0 || distance >= best || !wall.contains(point)) continue;
        best = distance;
        nearest = std::make_unique<HitTestResult>(point, lookRotation(-wall.normal), wall);
    }
    return nearest;
}

// A second call before delivery replaces the waiting result and restarts the wait, so only the
// last one is handed over. Pointers to the previous result end here.
void FloorFinder::performHitTest(Vec2 screenPoint) {
    latest_ = wallsWanted() ? hitTestPlanes(screenPoint) : hitTest(screenPoint);
    pendingSince_ = Engine::current().clock().frameCount();
}

void FloorFinder::deliver() {
    // Cleared before the handler runs, so a handler that calls performHitTest() leaves its new
    // request pending.
    pendingSince_.reset();
    // The wall target is checked again because it may have gone since the hit test; the result
    // then goes to onInteractiveHitTest.
    const bool onWall = latest_ && latest_->kind == PlaneKind::Wall && wallsWanted();
    const Binding& binding = onWall ? onWallHitTest : onInteractiveHitTest;
    Component* target = binding.target.get();
    if (!target) return;
    const TypeInfo* info = target->typeInfo();
    // The cast to Object* matters: the FieldTraits of HitTestResult accept a Value holding exactly
    // that pointer type, and turn an empty Value into null.
    const Value argument = latest_ ? Value(static_cast<Object*>(latest_.get())) : Value();
    Engine::guarded(target, "floor hit-test handler", [&] {
        const std::string error = info ? info->invoke(*target, binding.operation, argument)
                                       : target->typeName() + " is not a registered type";
        if (!error.empty()) logError("FLOOR FINDER: cannot hand over the hit test: " + error, this);
    });
}

// A tap: one finger down and up again without moving, and without a second finger meanwhile.
bool FloorFinder::detectTap(Vec2& at) {
    const Input& input = Input::current();
    // At 300 dpi the slop is 30; the lower bound of 1 keeps it positive when no density is
    // reported.
    const float slop = kTapSlopInches * std::max(input.screenDpi(), 1.0f);
    if (input.touchCount() > 1) tapSpoiled_ = true;
    for (const Touch& t : input.touches()) {
        // Only the first finger down is followed. Its start also resets tapSpoiled_, so an earlier
        // gesture cannot spoil this one.
        if (t.phase == TouchPhase::Began && !tapFinger_) {
            tapFinger_ = t.fingerId;
            tapStart_ = t.position;
            // a press on a button or panel belongs to the user interface
            tapSpoiled_ = input.touchCount() > 1 || EventSystem::raycastUi(t.position);
        }
        if (!tapFinger_ || t.fingerId != *tapFinger_) continue;
        if (glm::length(t.position - tapStart_) > slop) tapSpoiled_ = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            const bool tapped = t.phase == TouchPhase::Ended && !tapSpoiled_;
            tapFinger_.reset();
            // Written for spoiled and cancelled touches too, so the caller uses it only when the
            // result is true.
            at = t.position;
            return tapped;
        }
    }
    return false;
}

void FloorFinder::onUpdate() {
    if (const Camera* seeing = camera()) ArTracking::current().observe(*seeing);
    // The strict comparison also makes a performHitTest() call from elsewhere earlier in this
    // frame wait.
    if (pendingSince_ && *pendingSince_ < Engine::current().clock().frameCount()) deliver();
    Vec2 at;
    if (detectTap(at)) performHitTest(at);
}

// latest_ is kept, so latestResult() still answers, but a result not yet delivered is dropped for
// good.
void FloorFinder::onDisable() {
    pendingSince_.reset();
    tapFinger_.reset();
}

void registerArTypes(TypeRegistry& r) {
    r.add<FloorFinder>("FloorFinder")
        .field("onInteractiveHitTest", &FloorFinder::onInteractiveHitTest)
        .field("arCamera", &FloorFinder::arCamera)
        .field("onWallHitTest", &FloorFinder::onWallHitTest)
        .operation("performHitTest", &FloorFinder::performHitTest);
}

} // namespace ds
