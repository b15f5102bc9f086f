/*
 * Measures two-finger twist by comparing the angle of the line between the touches now and one
 * frame ago.
 */
#include "platform/input/TouchGestures.h"

#include <cmath>

namespace ds {

float screenLineAngle(Vec2 a, Vec2 b) { return repeatDegrees(std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg); }

float twistDelta(const Input& input) {
    if (input.touchCount() != 2) return 0;
    const Touch& first = input.touch(0);
    const Touch& second = input.touch(1);
    if (first.phase != TouchPhase::Moved && second.phase != TouchPhase::Moved) return 0;
    const float now = screenLineAngle(first.position, second.position);
    // Subtracting each delta recovers last frame's positions. A line going from 359 to 2 degrees
    // counts as +3, returned as about 4.71.
    const float before = screenLineAngle(first.position - first.deltaPosition, second.position - second.deltaPosition);
    return deltaAngle(before, now) * (kPi / 2);
}

} // namespace ds
