#pragma once
// This frame's input: touches, mouse, keys, device sensors and screen. Polled from its source once
// per frame at the input phase; every value stays fixed for the rest of the frame.
#include "platform/input/DeviceState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};      // pixels, origin at the lower-left corner
    Vec2 deltaPosition{0, 0}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

class Input {
public:
    // Becomes the current input and polls source at engine's input phase. Must not outlive engine.
    Input(Engine& engine, std::unique_ptr<InputSource> source);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The most recently constructed input still alive; without one, a fixed idle input with the
    // default screen.
    static Input& current();
    static void resetIdle(); // the idle input back to its defaults; for test fixtures

    void update(); // polls the source; the engine calls it once per frame
    InputSource* source() const { return source_.get(); }

    // Touches in the order they went down; one that ended is still listed in the frame it ended.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // With simulation on (the default), the first touch also acts as the left mouse button.
    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void setSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }
    Vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(int button) const;     // held
    bool mouseButtonDown(int button) const; // went down this frame
    bool mouseButtonUp(int button) const;   // went up this frame
    Vec2 mouseScrollDelta() const { return state_.mouseScroll; } // wheel notches this frame

    bool key(std::string_view name) const;     // held; "escape" is the back key
    bool keyDown(std::string_view name) const; // went down this frame
    bool keyUp(std::string_view name) const;   // went up this frame
    // Takes the current press of a key for whoever handled it: until the key is released, key()
    // and keyDown() read false, so one press acts once however long it is held.
    void useKey(std::string_view name);

    DeviceOrientation deviceOrientation() const { return state_.orientation; }
    const PhonePose& phonePose() const { return state_.phone; } // the AR camera follows it
    Vec3 acceleration() const { return state_.acceleration; }

    bool gyroSupported() const { return state_.gyroSupported; }
    bool gyroEnabled() const { return gyroEnabled_; }
    void setGyroEnabled(bool on) { gyroEnabled_ = on; }
    Quat gyroAttitude() const;     // identity unless supported and enabled
    Vec3 gyroRotationRate() const; // zero unless supported and enabled

    int screenWidth() const { return state_.screenWidth; }
    int screenHeight() const { return state_.screenHeight; }
    float screenDpi() const { return state_.screenDpi; }
    ScreenOrientation screenOrientation() const { return state_.screenOrientation; }
    std::string screenOrientationName() const { return ds::screenOrientationName(state_.screenOrientation); }

private:
    Input(); // the idle fallback
    void apply(const DeviceState& next);

    Engine* engine_ = nullptr;
    int hookId_ = 0;
    Input* previous_ = nullptr;
    std::unique_ptr<InputSource> source_;
    DeviceState state_;
    std::vector<Touch> touches_;
    bool simulateMouse_ = true;
    bool gyroEnabled_ = false;
    Vec2 mousePosition_{0, 0};
    std::array<bool, 3> mouseHeld_{}, mouseWasHeld_{};
    std::set<std::string> keysWereHeld_;
    std::set<std::string> keysUsed_; // pressed keys whose press was taken (useKey)
};

} // namespace ds
