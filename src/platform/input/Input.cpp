/*
 * Turns successive device polls into the per-frame values that the query methods read. The
 * engine's input hook calls update(), which polls the source and hands the result to apply();
 * there the new state is compared with what the last poll left, giving touch phases and the
 * before-and-after pairs for mouse and keys. Destroying the current input brings back the one it
 * replaced, and current() falls back to a shared idle input that has no source.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace ds {

namespace {
Input* g_current = nullptr;
std::unique_ptr<Input> g_idle;
} // namespace

const char* screenOrientationName(ScreenOrientation o) {
    switch (o) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    return "Portrait";
}

const char* deviceOrientationName(DeviceOrientation o) {
    switch (o) {
    case DeviceOrientation::Unknown: return "Unknown";
    case DeviceOrientation::Portrait: return "Portrait";
    case DeviceOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft: return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight: return "LandscapeRight";
    case DeviceOrientation::FaceUp: return "FaceUp";
    case DeviceOrientation::FaceDown: return "FaceDown";
    }
    return "Unknown";
}

Input::Input() = default;

Input::Input(Engine& engine, std::unique_ptr<InputSource> source)
    : engine_(&engine), previous_(g_current), source_(std::move(source)) {
    g_current = this;
    hookId_ = engine.addHook(FramePhase::Input, [this] { update(); });
}

Input::~Input() {
    // The hook holds a plain pointer to this object, so it must be removed before the object is
    // gone. The idle input has no engine and so no hook.
    if (engine_) engine_->removeHook(hookId_);
    if (g_current == this) g_current = previous_;
}

Input& Input::current() {
    if (g_current) return *g_current;
    if (!g_idle) g_idle.reset(new Input());
    return *g_idle;
}

void Input::resetIdle() { g_idle.reset(); }

void Input::update() {
    if (source_) apply(source_->poll());
}

// Carries the old touches over, then adds new fingers. A finger first seen at (10, 10) is Began;
// at (14, 10) in the next poll it is Moved with delta (4, 0); missing from the one after, it is
// Ended at (14, 10) with delta zero, and one poll later it is dropped.
void Input::apply(const DeviceState& next) {
    auto contactOf = [&](int id) -> const DeviceState::Contact* {
        for (const auto& c : next.contacts)
            if (c.fingerId == id) return &c;
        return nullptr;
    };
    std::vector<Touch> touches;
    for (const Touch& prev : touches_) {
        if (!prev.isDown()) continue;
        Touch t = prev;
        if (const auto* c = contactOf(prev.fingerId)) {
            t.deltaPosition = c->position - prev.position;
            t.position = c->position;
            t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        } else {
            const bool cancelled = std::find(next.cancelledFingers.begin(), next.cancelledFingers.end(), prev.fingerId) !=
                                   next.cancelledFingers.end();
            t.deltaPosition = Vec2(0);
            t.phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
        }
        touches.push_back(t);
    }
    for (const auto& c : next.contacts) {
        const bool known = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == c.fingerId; });
        if (!known) touches.push_back(Touch{c.fingerId, c.position, Vec2(0), TouchPhase::Began});
    }
    touches_ = std::move(touches);

    mouseWasHeld_ = mouseHeld_;
    mouseHeld_ = next.mouseButtons;
    mousePosition_ = next.mousePosition;
    // A touch that just ended is still in the list, so the button reads released at the touch's
    // last position and mouseButtonUp() sees the change.
    if (simulateMouse_ && !touches_.empty()) {
        mousePosition_ = touches_.front().position;
        mouseHeld_[kLeftMouseButton] = touches_.front().isDown();
    }
    // The old keys must be taken out before state_ is overwritten, or keyDown() and keyUp() would
    // compare the new keys with themselves.
    keysWereHeld_ = std::move(state_.keysHeld);
    state_ = next;
    // A released key leaves the used set, so its next press counts again.
    std::erase_if(keysUsed_, [&](const std::string& k) { return !state_.keysHeld.contains(k); });
}

bool Input::mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
bool Input::mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseHeld_[b] && !mouseWasHeld_[b]; }
bool Input::mouseButtonUp(int b) const { return b >= 0 && b < 3 && !mouseHeld_[b] && mouseWasHeld_[b]; }

bool Input::key(std::string_view name) const {
    const std::string k(name);
    return state_.keysHeld.contains(k) && !keysUsed_.contains(k);
}
bool Input::keyDown(std::string_view name) const {
    const std::string k(name);
    return state_.keysHeld.contains(k) && !keysWereHeld_.contains(k) && !keysUsed_.contains(k);
}
void Input::useKey(std::string_view name) {
    const std::string k(name);
    if (state_.keysHeld.contains(k)) keysUsed_.insert(k);
}
// Does not look at keysUsed_, so a press taken with useKey() still reports its release.
bool Input::keyUp(std::string_view name) const {
    const std::string k(name);
    return !state_.keysHeld.contains(k) && keysWereHeld_.contains(k);
}

Quat Input::gyroAttitude() const { return gyroSupported() && gyroEnabled_ ? state_.attitude : Quat(1, 0, 0, 0); }
Vec3 Input::gyroRotationRate() const { return gyroSupported() && gyroEnabled_ ? state_.rotationRate : Vec3(0); }

} // namespace ds
