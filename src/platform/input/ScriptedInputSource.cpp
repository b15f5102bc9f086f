/*
 * Holds one device state that calling code edits and poll() copies out. Fingers, keys and buttons
 * stay as set until changed, while cancelled fingers and wheel movement are handed over once.
 */
#include "platform/input/ScriptedInputSource.h"

#include "platform/input/SimulatedPhone.h"

#include <algorithm>

namespace ds {

DeviceState::Contact* ScriptedInputSource::find(int fingerId) {
    for (auto& c : state.contacts)
        if (c.fingerId == fingerId) return &c;
    return nullptr;
}

void ScriptedInputSource::touchDown(int fingerId, Vec2 position) {
    if (auto* c = find(fingerId)) c->position = position;
    else state.contacts.push_back({fingerId, position});
}

void ScriptedInputSource::moveTouch(int fingerId, Vec2 position) {
    if (auto* c = find(fingerId)) c->position = position;
}

void ScriptedInputSource::touchUp(int fingerId) {
    std::erase_if(state.contacts, [&](const DeviceState::Contact& c) { return c.fingerId == fingerId; });
}

// The finger leaves contacts and is also named as cancelled; Input needs both, since a finger that
// is just missing reads as Ended.
void ScriptedInputSource::cancelTouch(int fingerId) {
    if (!find(fingerId)) return;
    touchUp(fingerId);
    state.cancelledFingers.push_back(fingerId);
}

void ScriptedInputSource::setMouse(Vec2 position, bool leftHeld) {
    state.mousePosition = position;
    state.mouseButtons[kLeftMouseButton] = leftHeld;
}

void ScriptedInputSource::movePhone(const PhonePose& pose, float seconds) { holdPhone(state, pose, seconds); }

void ScriptedInputSource::setOrientation(DeviceOrientation orientation) { setPhoneOrientation(state, orientation); }

DeviceState ScriptedInputSource::poll() {
    // The copy is taken before the clearing below, so this poll still reports what the next one
    // will not.
    DeviceState out = state;
    state.cancelledFingers.clear();
    state.mouseScroll = Vec2(0);
    return out;
}

} // namespace ds
