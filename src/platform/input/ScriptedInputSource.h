#pragma once
// An input source driven by code: tests and headless scenario runs set the device state between
// frames; each poll reports it as it stands.
#include "platform/input/DeviceState.h"

#include <string>

namespace ds {

class ScriptedInputSource : public InputSource {
public:
    DeviceState state; // edit freely between frames

    void touchDown(int fingerId, Vec2 position); // a finger already down just moves
    void moveTouch(int fingerId, Vec2 position); // ignored for a finger that is not down
    void touchUp(int fingerId);
    void cancelTouch(int fingerId);
    void setMouse(Vec2 position, bool leftHeld);
    void scrollWheel(Vec2 notches) { state.mouseScroll += notches; } // reported by the next poll only
    void pressKey(const std::string& name) { state.keysHeld.insert(name); }
    void releaseKey(const std::string& name) { state.keysHeld.erase(name); }
    // The phone reaches pose in `seconds`; its gyroscope and acceleration follow.
    void movePhone(const PhonePose& pose, float seconds = 0);
    void setOrientation(DeviceOrientation orientation); // turns the phone in the hand

    DeviceState poll() override;

private:
    DeviceState::Contact* find(int fingerId);
};

} // namespace ds
