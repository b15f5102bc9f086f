#pragma once
// The simulated phone in the room: where it is and how it is held. The window's keys and scripted
// runs move it; the sensors it reports follow: the gyroscope's attitude and rotation rate, and the
// acceleration (gravity in the phone's own axes). The AR camera follows its pose.
#include "platform/input/DeviceState.h"

namespace ds {

// Brings the state's phone to `pose`, reached in `seconds` (0: at once, reporting no rotation).
void holdPhone(DeviceState& state, const PhonePose& pose, float seconds);
// Turns the phone in the hand (portrait, landscape, ...): its orientation and acceleration follow.
void setPhoneOrientation(DeviceState& state, DeviceOrientation orientation);

// Gravity in the phone's axes (x right, y up the screen, z out of it), in units of g.
Vec3 phoneGravity(const PhonePose& pose, DeviceOrientation orientation);
// The attitude a phone's gyroscope reports for the pose: in the sensor's frame, which is the
// room's turned by (90, 180, 0), with the phone's axes a half turn about z from the camera's.
Quat phoneAttitude(const PhonePose& pose);

} // namespace ds
