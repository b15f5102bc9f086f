/*
 * Turns SDL window events into the device state handed out at each poll: contacts, keys, mouse,
 * scroll and the pose of a simulated phone. Events change the held buttons, the finger maps and
 * the pose; the poll then adds the motion of held keys, rebuilds the contacts from the finger
 * positions and returns a copy. The contacts left from the previous poll show whether a finger has
 * been reported yet, and one that has not is kept for one more poll before it is dropped.
 */
#include "player/WindowInputSource.h"

#include "platform/input/SimulatedPhone.h"
#include "platform/services/HandedFiles.h"
#include "player/DeviceTurn.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ds {

// The profile fields are read from state_ because initial has been moved from by then. This relies
// on state_ being declared before them in the class.
WindowInputSource::WindowInputSource(SDL_Window* window, DeviceState initial, bool fitScreen)
    : window_(window), state_(std::move(initial)), fitScreen_(fitScreen), profileWidth_(state_.screenWidth),
      profileHeight_(state_.screenHeight), profileDpi_(state_.screenDpi) {
    state_.contacts.clear();
    holdPhone(state_, pose_, 0);
}

// Undoes the centred, shape-keeping fit and flips y. For a 400x800 screen in an 800x800 window the
// scale is 1 and offsetX 200, so window point (300, 100) becomes (100, 700). Points in the bars
// beside the screen are clamped to its edge.
Vec2 WindowInputSource::toScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    const float sw = float(state_.screenWidth), sh = float(state_.screenHeight);
    const float scale = std::min(float(ww) / sw, float(wh) / sh);
    const float offsetX = (float(ww) - sw * scale) / 2, offsetY = (float(wh) - sh * scale) / 2;
    const float x = (windowX - offsetX) / scale;
    const float yFromTop = (windowY - offsetY) / scale;
    return {std::clamp(x, 0.0f, sw), std::clamp(sh - yFromTop, 0.0f, sh)};
}

namespace {

// Keys by SDL's names in lower case: "escape", "w", "left ctrl".
std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Turning the phone in the hand: a quarter turn counter-clockwise each time.
DeviceOrientation nextOrientation(DeviceOrientation o) {
    switch (o) {
    case DeviceOrientation::Portrait: return DeviceOrientation::LandscapeLeft;
    case DeviceOrientation::LandscapeLeft: return DeviceOrientation::PortraitUpsideDown;
    case DeviceOrientation::PortraitUpsideDown: return DeviceOrientation::LandscapeRight;
    default: return DeviceOrientation::Portrait;
    }
}

// Whether the last poll reported the finger.
bool hasContact(const DeviceState& state, int finger) {
    return std::any_of(state.contacts.begin(), state.contacts.end(), [&](const auto& c) { return c.fingerId == finger; });
}

} // namespace

void WindowInputSource::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_DROPFILE: // a file dragged from the desktop: the app takes it where it can
        if (e.drop.file) {
            handFileToApp(e.drop.file);
            // SDL hands over ownership of the dropped path, so it is freed here once it has been
            // passed on.
            SDL_free(e.drop.file);
        }
        break;
    case SDL_KEYDOWN:
        // A key kept down sends repeats; without this, holding O would keep turning the phone.
        if (e.key.repeat) break;
        state_.keysHeld.insert(keyName(e.key.keysym.sym));
        if (e.key.keysym.sym == SDLK_o) setPhoneOrientation(state_, nextOrientation(state_.orientation));
        break;
    case SDL_KEYUP: state_.keysHeld.erase(keyName(e.key.keysym.sym)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // a touch, handled as a finger
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        mouse_ = toScreen(float(e.button.x), float(e.button.y));
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (down) {
                leftHeld_ = true;
                // Ctrl counts at the moment of the press: letting go of it during the drag keeps
                // the second finger down.
                mirrorHeld_ = (SDL_GetModState() & KMOD_CTRL) != 0;
            } else {
                // A click that went down and up since the last poll is still reported once.
                const bool seen = hasContact(state_, kMouseFinger);
                if (!seen) releaseAfterPoll_.push_back(kMouseFinger);
                if (mirrorHeld_ && !seen) releaseAfterPoll_.push_back(kMirrorFinger);
                leftHeld_ = false;
                mirrorHeld_ = false;
            }
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            rightHeld_ = down;
        }
        int index = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // SDL numbers the buttons left 1, middle 2, right 3, while the state has left 0, right 1,
        // middle 2. Side buttons have higher numbers and are left out.
        if (e.button.button <= SDL_BUTTON_RIGHT) state_.mouseButtons[size_t(index)] = down;
        // After a left release this just updates the mouse position; the finger stays where it
        // last was until the poll removes it.
        setMouseFingers();
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_ = toScreen(float(e.motion.x), float(e.motion.y));
        if (rightHeld_) {
            // Dragging 360 points to the right turns the phone 90 degrees. Window y grows
            // downwards, so dragging up gives a negative yrel and raises the pitch.
            pose_.yawDegrees += float(e.motion.xrel) * kDragTurn;
            pose_.pitchDegrees = std::clamp(pose_.pitchDegrees - float(e.motion.yrel) * kDragTurn, -80.0f, 80.0f);
        }
        setMouseFingers();
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Takes back the system's reversed scrolling, so the sign means the same either way.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        state_.mouseScroll += Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        // SDL gives touch positions as fractions of the window, hence the scaling to window points
        // first.
        const Vec2 p = toScreen(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
        auto it = touchFingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN && it == touchFingers_.end())
            it = touchFingers_.emplace(e.tfinger.fingerId, freeFinger()).first;
        // A move or release of a finger whose press was not seen has no id here and is dropped.
        if (it == touchFingers_.end()) break;
        if (e.type == SDL_FINGERUP) {
            const bool seen = hasContact(state_, it->second);
            // A reported finger can go at once. One that came and went between polls keeps its
            // position, so that the next poll still shows the tap.
            if (seen) touchPositions_.erase(it->second);
            else releaseAfterPoll_.push_back(it->second);
            touchFingers_.erase(it);
        } else {
            touchPositions_[it->second] = p;
        }
        break;
    }
    default: break;
    }
}

bool WindowInputSource::touchHolds(int finger) const {
    return std::any_of(touchFingers_.begin(), touchFingers_.end(), [&](const auto& t) { return t.second == finger; });
}

// As on a phone, the first finger down is finger 0 and the next one down the lowest id not in use.
int WindowInputSource::freeFinger() const {
    // Positions are checked as well as touches: a quick tap has already left touchFingers_ but
    // keeps its id until it is reported. With the mouse holding 0, a new touch gets 1.
    int id = 0;
    while (touchPositions_.contains(id) || touchHolds(id)) ++id;
    return id;
}

void WindowInputSource::setMouseFingers() {
    state_.mousePosition = mouse_;
    if (leftHeld_) {
        touchPositions_[kMouseFinger] = mouse_;
        const Vec2 centre(float(state_.screenWidth) / 2, float(state_.screenHeight) / 2);
        // The mouse's point reflected through the screen's centre, for pinching and twisting with
        // one mouse: on a 400x800 screen (100, 700) puts the second finger at (300, 100).
        if (mirrorHeld_) touchPositions_[kMirrorFinger] = centre * 2.0f - mouse_;
    }
}

void WindowInputSource::applyMotion(float seconds) {
    // Gives 1 or 0, so opposite keys held together cancel out.
    auto held = [&](const char* key) { return state_.keysHeld.count(key) > 0 ? 1.0f : 0.0f; };
    const float turn = (held("e") - held("q")) * kTurnSpeed;
    const float tilt = (held("t") - held("g")) * kTurnSpeed;
    pose_.yawDegrees += turn * seconds;
    pose_.pitchDegrees = std::clamp(pose_.pitchDegrees + tilt * seconds, -80.0f, 80.0f);
    // Movement follows the yaw alone, so walking forward stays level however far the phone is
    // tilted.
    const Quat yaw = angleAxis(pose_.yawDegrees, Vec3(0, 1, 0));
    const Vec3 forward = rotate(yaw, Vec3(0, 0, 1)), right = rotate(yaw, Vec3(1, 0, 0));
    pose_.position += (forward * (held("w") - held("s")) + right * (held("d") - held("a")) +
                       Vec3(0, 1, 0) * (held("r") - held("f"))) * (kMoveSpeed * seconds);
    // The device's turn goes on a copy. Added to pose_ it would pile up again at each poll. The
    // sum is clamped once more: a pitch of 70 plus 20 from the device ends at 80.
    PhonePose phone = pose_;
    if (const std::optional<DeviceTurn> turn = deviceTurn()) {
        phone.yawDegrees += turn->yawDegrees;
        phone.pitchDegrees = std::clamp(phone.pitchDegrees + turn->pitchDegrees, -80.0f, 80.0f);
    }
    holdPhone(state_, phone, seconds);
}

void WindowInputSource::fitScreenToWindow() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // With no drawable area the previous screen size stays, which keeps zero out of the scale.
    if (w <= 0 || h <= 0 || profileWidth_ <= 0 || profileHeight_ <= 0) return;
    // Scales from the profile's size, not the current one, so repeated calls do not compound. A
    // 1000x2000 profile in an 800x1000 drawable gets 0.5: a 500x1000 screen at half the dpi.
    const float scale = std::min(float(w) / float(profileWidth_), float(h) / float(profileHeight_));
    state_.screenWidth = std::max(1, int(std::lround(float(profileWidth_) * scale)));
    state_.screenHeight = std::max(1, int(std::lround(float(profileHeight_) * scale)));
    state_.screenDpi = profileDpi_ * scale; // the same phone, drawn at another size
}

DeviceState WindowInputSource::poll() {
    // before the events, which are mapped to the screen as it will be this frame
    if (fitScreen_ && window_) fitScreenToWindow();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);

    const uint64_t now = SDL_GetTicks64();
    // The first poll has no earlier time and moves nothing. A long pause counts as 0.1 s at most,
    // so a held key cannot make the phone jump.
    const float seconds = lastPollTicks_ ? std::min(float(now - lastPollTicks_) / 1000.0f, 0.1f) : 0.0f;
    lastPollTicks_ = now;
    applyMotion(seconds);

    if (!leftHeld_) {
        // The mouse's fingers released since the last poll that it saw go now; quick clicks go after
        // this poll. A touch may hold the same id meanwhile.
        for (int f : {kMouseFinger, kMirrorFinger})
            if (std::find(releaseAfterPoll_.begin(), releaseAfterPoll_.end(), f) == releaseAfterPoll_.end() &&
                !touchHolds(f))
                touchPositions_.erase(f);
    }
    // Cleared no earlier than this, because the event handling above compares against the previous
    // poll's contacts.
    state_.contacts.clear();
    for (const auto& [finger, position] : touchPositions_) state_.contacts.push_back({finger, position});
    // Copied before the scroll is zeroed and the quick taps are dropped, so this poll reports both
    // and the next one starts without them.
    DeviceState out = state_;
    state_.mouseScroll = Vec2(0);
    for (int f : releaseAfterPoll_) touchPositions_.erase(f);
    releaseAfterPoll_.clear();
    return out;
}

} // namespace ds
