/*
 * Derives a phone's sensor readings from its pose and the way it is held. Moving the phone
 * recomputes attitude, gravity and rotation rate, while turning it in the hand refreshes gravity
 * alone.
 */
#include "platform/input/SimulatedPhone.h"

#include <cmath>

namespace ds {

// A positive turn about x tips +z downwards, so pitch is negated to make positive tilt up.
Quat PhonePose::rotation() const { return euler(Vec3(-pitchDegrees, yawDegrees, 0)); }

Vec3 phoneGravity(const PhonePose& pose, DeviceOrientation orientation) {
    const float p = pose.pitchDegrees * kDegToRad;
    // Level portrait gives (0, -1, 0); pitched up 90 degrees it gives (0, 0, 1). Yaw has no
    // effect.
    const float up = -std::cos(p), out = std::sin(p); // along the camera's up and out of the screen
    switch (orientation) {
    case DeviceOrientation::LandscapeLeft: return {up, 0, out};
    case DeviceOrientation::LandscapeRight: return {-up, 0, out};
    case DeviceOrientation::PortraitUpsideDown: return {0, -up, out};
    default: return {0, up, out};
    }
}

Quat phoneAttitude(const PhonePose& pose) {
    static const Quat sensorFrame = euler(Vec3(90, 180, 0));
    static const Quat halfTurn = makeQuat(0, 0, 1, 0);
    return glm::inverse(sensorFrame) * pose.rotation() * glm::inverse(halfTurn);
}

void holdPhone(DeviceState& state, const PhonePose& pose, float seconds) {
    // The old pose is needed below for the rate, so it is copied before being replaced.
    const PhonePose before = state.phone;
    state.phone = pose;
    state.attitude = phoneAttitude(pose);
    state.acceleration = phoneGravity(pose, state.orientation);
    if (seconds <= 0) {
        state.rotationRate = Vec3(0);
        return;
    }
    // about the phone's x (tilting) and y (turning) axes, radians per second
    const float tilt = deltaAngle(before.pitchDegrees, pose.pitchDegrees);
    // The shortest difference handles wrapping: yaw 350 to 10 is 20 degrees, which over 0.5 s is
    // about 0.70 rad/s.
    const float turn = deltaAngle(before.yawDegrees, pose.yawDegrees);
    state.rotationRate = Vec3(tilt, turn, 0) * (kDegToRad / seconds);
}

void setPhoneOrientation(DeviceState& state, DeviceOrientation orientation) {
    state.orientation = orientation;
    state.acceleration = phoneGravity(state.phone, orientation);
}

} // namespace ds
