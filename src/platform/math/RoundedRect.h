#pragma once
// A rectangle with rounded corners, as the renderer draws it and the interface's checks read it.
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

namespace ds {

// Radii in the order of a quad's corners: lower-left, upper-left, upper-right, lower-right.
struct CornerRadii {
    float lowerLeft = 0, upperLeft = 0, upperRight = 0, lowerRight = 0;
    bool any() const { return lowerLeft > 0 || upperLeft > 0 || upperRight > 0 || lowerRight > 0; }
    bool operator==(const CornerRadii&) const = default;
};

// Each radius at least 0 and at most half the shorter side, so that corners never overlap and a
// large radius makes a pill.
CornerRadii fitRadii(const CornerRadii& radii, Vec2 size);
// Signed distance from p to the rounded rectangle's outline: negative inside (radii as fitted).
float roundedRectDistance(const Rect& r, const CornerRadii& radii, Vec2 p);
// How much of the pixel centred on p the shape covers, 0..1: the antialiased edge the renderer draws.
float roundedRectCoverage(const Rect& r, const CornerRadii& radii, Vec2 p);
// The largest band of r that no corner cuts into: the full width between the corners' heights, or
// the full height between their widths, whichever is larger.
Rect roundedRectSolidBand(const Rect& r, const CornerRadii& radii);

} // namespace ds
