/*
 * Computes rounded rectangles from one signed distance: coverage is derived from it, and both it
 * and the solid band fit the radii first, so callers may pass oversized ones.
 */
#include "platform/math/RoundedRect.h"

#include <algorithm>

namespace ds {

CornerRadii fitRadii(const CornerRadii& radii, Vec2 size) {
    const float limit = std::max(0.0f, std::min(size.x, size.y) / 2);
    auto fit = [limit](float r) { return std::clamp(r, 0.0f, limit); };
    return {fit(radii.lowerLeft), fit(radii.upperLeft), fit(radii.upperRight), fit(radii.lowerRight)};
}

float roundedRectDistance(const Rect& r, const CornerRadii& radii, Vec2 p) {
    const CornerRadii f = fitRadii(radii, r.size());
    const Vec2 half = r.size() / 2.0f;
    const Vec2 local = p - r.center();
    const float radius = local.x < 0 ? (local.y < 0 ? f.lowerLeft : f.upperLeft) : (local.y < 0 ? f.lowerRight : f.upperRight);
    // the shader in the renderer computes the same
    const Vec2 q = glm::abs(local) - half + radius;
    // The first term is the depth inside the straight edges, the second the distance beyond them
    // or around a corner's centre; one of them is zero.
    return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, Vec2(0))) - radius;
}

float roundedRectCoverage(const Rect& r, const CornerRadii& radii, Vec2 p) {
    // The edge fades over one pixel: 0.5 on the outline, 1 from half a pixel inside.
    return std::clamp(0.5f - roundedRectDistance(r, radii, p), 0.0f, 1.0f);
}

Rect roundedRectSolidBand(const Rect& r, const CornerRadii& radii) {
    const CornerRadii f = fitRadii(radii, r.size());
    const float bottom = std::max(f.lowerLeft, f.lowerRight), top = std::max(f.upperLeft, f.upperRight);
    const float left = std::max(f.lowerLeft, f.upperLeft), right = std::max(f.lowerRight, f.upperRight);
    const Rect across{r.x, r.y + bottom, r.width, std::max(0.0f, r.height - bottom - top)};
    const Rect upright{r.x + left, r.y, std::max(0.0f, r.width - left - right), r.height};
    // For 100x40 with radii of 20 the across band has no height, so the upright 60x40 wins.
    return across.width * across.height >= upright.width * upright.height ? across : upright;
}

} // namespace ds
