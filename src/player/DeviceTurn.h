#pragma once
// How the real device the player runs on is turned, where it tells (a phone's browser reports its
// orientation); the simulated phone turns with it. Nothing on a desktop.
#include <optional>

namespace ds {

struct DeviceTurn {
    float yawDegrees = 0;   // since the first reading; positive turns right
    float pitchDegrees = 0; // positive tilts the camera up; 0 holds the phone upright
};

// A reading in the browser's terms: alpha (compass, counter-clockwise), beta (front to back, 90
// upright) and gamma (side to side), in degrees.
void feedDeviceOrientation(float alpha, float beta, float gamma);
std::optional<DeviceTurn> deviceTurn(); // none until the first reading
void resetDeviceTurn();                 // forgets every reading; for tests

} // namespace ds
