#pragma once
// Gestures computed from this frame's touches.
#include "platform/input/Input.h"

namespace ds {

// With exactly two touches of which at least one moved this frame: the shortest signed change, in
// degrees, of the angle of the line from the first touch to the second (counter-clockwise from the
// screen's x axis) since the previous frame, times pi/2. Otherwise 0.
float twistDelta(const Input& input = Input::current());

// Angle of the line from a to b, counter-clockwise from the screen's x axis, in [0, 360).
float screenLineAngle(Vec2 a, Vec2 b);

} // namespace ds
