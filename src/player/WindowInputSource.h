#pragma once
// Input from the player's window (controls listed in kWindowControlsHelp, WindowPlayer.h). The
// phone's screen is drawn scaled to fit the window, so window positions are mapped back to the
// phone's pixels (lower-left origin). With fitScreen the phone's screen has the pixels it covers in
// the window instead (its shape kept): the app draws at the window's own resolution, crisp at any
// size, as a page does at the canvas's device pixels.
#include "platform/input/DeviceState.h"

#include <cstdint>
#include <map>

struct SDL_Window;
union SDL_Event;

namespace ds {

class WindowInputSource : public InputSource {
public:
    WindowInputSource(SDL_Window* window, DeviceState initial, bool fitScreen = false);

    DeviceState poll() override; // handles the window's pending events
    void handleEvent(const SDL_Event& event);

    bool quitRequested() const { return quit_; } // the window was closed
    const PhonePose& pose() const { return pose_; } // where the keys have moved the phone
    // Window coordinates (points from the top-left) to the phone's screen pixels.
    Vec2 toScreen(float windowX, float windowY) const;

    static constexpr int kMouseFinger = 0;
    static constexpr int kMirrorFinger = 1;

    static constexpr float kMoveSpeed = 1.0f;      // metres per second
    static constexpr float kTurnSpeed = 60.0f;     // degrees per second
    static constexpr float kDragTurn = 0.25f;      // degrees per window point of right drag

private:
    bool touchHolds(int finger) const; // a touch on the screen has this id
    int freeFinger() const;
    void setMouseFingers();
    void applyMotion(float seconds);
    void fitScreenToWindow();

    SDL_Window* window_;
    DeviceState state_;
    bool fitScreen_;
    int profileWidth_, profileHeight_; // the device's own screen
    float profileDpi_;
    PhonePose pose_;
    bool quit_ = false;
    bool leftHeld_ = false;
    bool mirrorHeld_ = false;
    bool rightHeld_ = false;
    Vec2 mouse_{0, 0};            // phone pixels
    std::map<int64_t, int> touchFingers_; // SDL finger id -> our finger id (0 up, as a phone counts them)
    std::map<int, Vec2> touchPositions_;
    std::vector<int> releaseAfterPoll_;    // went down and up between two polls
    uint64_t lastPollTicks_ = 0;
};

} // namespace ds
