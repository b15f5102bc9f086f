#pragma once
// An axis-aligned rectangle in the plane, given by its lower-left corner and size.
#include "platform/math/Math.h"

namespace ds {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: the lower-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace ds
