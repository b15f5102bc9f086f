/*
 * Drags three separate targets with one pointer. onUpdate first acts on a drag already in
 * progress, then handles presses and releases, and last copies the current samples into the last
 * ones, so each tool method works on the difference between two frames. getMouse3DPosition
 * supplies both the screen sample and the point on the plane, together with the hit flag that
 * decides whether a tool may run. Separately, enter stores the targets' local pose at start, and
 * exit and reset write it back through applyStoredPose.
 */
#include "placement/LSARController.h"

#include "placement/ScaleLimits.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ds {

namespace {
constexpr float kPlaneReach = 2147483648.0f; // 2^31 world units
constexpr float kFollowSpeed = 0.01f;        // the moveSpeed at which the target keeps under the pointer
} // namespace

void LSARController::onStart() {
    Input::current().setSimulateMouseWithTouches(true);
    enter(); // tells a missing target
    requireSet(*this, &LSARController::colliderPlane);
    requireSet(*this, &LSARController::LSARCamera);
}

void LSARController::onDisable() {
    currentMode = LSARMode::none;
    dragging = false;
}

void LSARController::applyStoredPose() {
    if (requireSet(*this, &LSARController::moveTarget)) moveTarget->transform().setLocalPosition(position);
    if (requireSet(*this, &LSARController::rotateTarget)) rotateTarget->transform().setLocalRotation(rotation);
    if (requireSet(*this, &LSARController::scaleTarget)) scaleTarget->transform().setLocalScale(scale);
}

// The first call reads the pose from the targets and sets hasInited; a later call would write that
// same pose back instead of reading a moved one.
void LSARController::enter() {
    if (hasInited) {
        applyStoredPose();
    } else {
        if (requireSet(*this, &LSARController::moveTarget)) position = moveTarget->transform().localPosition();
        if (requireSet(*this, &LSARController::rotateTarget)) rotation = rotateTarget->transform().localRotation();
        if (requireSet(*this, &LSARController::scaleTarget)) scale = scaleTarget->transform().localScale();
    }
    hasInited = true;
}

void LSARController::exit() { applyStoredPose(); }

void LSARController::reset() {
    if (hasInited) applyStoredPose(); // before that the targets still stand as they started
}

void LSARController::setMode(const std::string& newMode) {
    std::string lower = newMode;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::vector<std::string> names = EnumNames<LSARMode>::names();
    const auto it = std::find(names.begin(), names.end(), lower);
    if (it == names.end()) {
        logError("LSARController: '" + newMode + "' is not a tool: none, placing, move, rotate or scale", this);
        return;
    }
    // The position in the list serves as the enum value, so the names must stay in the order of
    // LSARMode, counted from 0: "move" is found at index 2, which is LSARMode::move.
    setMode(static_cast<LSARMode>(it - names.begin()));
}

void LSARController::setMode(LSARMode newMode) {
    dragging = false;
    currentMode = newMode;
}

Vec3 LSARController::getMouse3DPosition() {
    const Input& input = Input::current();
    lastMousePosition = mousePosition;
    mousePosition = input.mousePosition();
    mouse3DHit = false;
    // a missing reference was told at the start; a drag reads it each frame
    if (!colliderPlane || !LSARCamera) return Vec3(0);
    // Pixels become fractions of the screen: x = 270 on a screen 1080 wide gives 0.25.
    const Vec3 viewport(mousePosition.x / float(input.screenWidth()), mousePosition.y / float(input.screenHeight()), 0);
    const auto hit = colliderPlane->raycast(LSARCamera->viewportPointToRay(viewport), kPlaneReach);
    mouse3DHit = hit.has_value();
    return hit ? hit->point : Vec3(0);
}

void LSARController::onUpdate() {
    const Input& input = Input::current();
    if (dragging) {
        // Sampled even while two fingers are down, so movement made during a pinch is not saved up
        // and applied once the pinch ends.
        mouse3DPosition = getMouse3DPosition();
        // a sample off the plane reads as the origin: acting on it would throw the target there;
        // two fingers are the pinch's, not the tool's
        if (mouse3DHit && lastMouse3DHit && input.touchCount() <= 1) {
            switch (currentMode) {
            case LSARMode::move: doMoveMode(); break;
            case LSARMode::rotate: doRotateMode(); break;
            case LSARMode::scale: doScaleMode(); break;
            default: break;
            }
        }
    }
    if (input.mouseButtonDown(kLeftMouseButton)) {
        dragging = true;
        // Current and last samples start out equal, so a new drag begins with no movement left
        // over from where the pointer was released before.
        mousePosition = lastMousePosition = input.mousePosition();
        mouse3DPosition = lastMouse3DPosition = getMouse3DPosition();
    }
    // Checked after the drag step, so the movement of the releasing frame still counts.
    if (input.mouseButtonUp(kLeftMouseButton)) dragging = false;
    lastMousePosition = mousePosition;
    lastMouse3DPosition = mouse3DPosition;
    lastMouse3DHit = mouse3DHit;
}

void LSARController::doMoveMode() {
    if (!moveTarget) return;
    Transform& t = moveTarget->transform();
    // With moveSpeed 0.02 the quotient is 2, and a pointer that moves 0.5 units over the plane
    // moves the target 1 unit.
    t.setPosition(t.position() + (mouse3DPosition - lastMouse3DPosition) * (moveSpeed / kFollowSpeed));
}

void LSARController::doRotateMode() {
    if (!rotateTarget) return;
    const float dx = mousePosition.x - lastMousePosition.x;
    // At rotateSpeed 0.01, 100 pixels make 1 radian, handed on as about 57.3 degrees.
    rotateTarget->transform().rotate(Vec3(0, dx * rotateSpeed * kRadToDeg, 0));
}

void LSARController::doScaleMode() {
    if (!scaleTarget) return;
    Transform& t = scaleTarget->transform();
    // The exponential keeps the factor above zero and makes equal strokes cancel: at scaleSpeed
    // 0.01, 100 pixels up multiply by about 2.72 and 100 pixels down divide by the same.
    const float factor = std::exp((mousePosition.y - lastMousePosition.y) * scaleSpeed);
    const Vec3 s = t.localScale() * factor;
    auto limit = [](float v) { return std::clamp(v, kPinchMinScale, kPinchMaxScale); };
    t.setLocalScale(Vec3(limit(s.x), limit(s.y), limit(s.z)));
}

void registerLSARController(TypeRegistry& r) {
    r.add<LSARController>("LSARController")
        .field("moveTarget", &LSARController::moveTarget, Required)
        .field("rotateTarget", &LSARController::rotateTarget, Required)
        .field("scaleTarget", &LSARController::scaleTarget, Required)
        .field("colliderPlane", &LSARController::colliderPlane, Required)
        .field("LSARCamera", &LSARController::LSARCamera, Required)
        .field("scaleSpeed", &LSARController::scaleSpeed)
        .field("rotateSpeed", &LSARController::rotateSpeed)
        .field("moveSpeed", &LSARController::moveSpeed)
        .operation("exit", &LSARController::exit)
        .operation("reset", &LSARController::reset)
        .operation("setMode", static_cast<void (LSARController::*)(const std::string&)>(&LSARController::setMode));
}

} // namespace ds
