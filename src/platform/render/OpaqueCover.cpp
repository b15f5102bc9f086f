/*
 * Works out which part of the frame opaque interface leaves visible. uncoveredByOpaqueUi collects
 * an opaqueArea from each graphic of the root canvases, and uncoveredArea cuts those areas off the
 * frame's edges. An area left out only makes the result larger, so doubtful graphics give none.
 */
#include "platform/render/OpaqueCover.h"

#include "platform/image/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ds {

PixelRect uncoveredArea(const PixelRect& frame, std::span<const PixelRect> opaque) {
    PixelRect box = frame;
    // Repeats because one cut can let an earlier area span the box. In a 100x200 frame, a panel 30
    // wide from y 20 to 200 cuts nothing until a bar 20 high is taken off the bottom; the next
    // pass then leaves x 30 to 100. Each cut shrinks the box, so the loop ends.
    for (bool shrunk = true; shrunk && !box.empty();) {
        shrunk = false;
        for (const PixelRect& a : opaque) {
            if (a.empty()) continue;
            const int ax1 = a.x + a.width, ay1 = a.y + a.height, bx1 = box.x + box.width, by1 = box.y + box.height;
            const bool spansX = a.x <= box.x && ax1 >= bx1, spansY = a.y <= box.y && ay1 >= by1;
            PixelRect next = box;
            if (spansX && a.y <= box.y && ay1 > box.y) next = {box.x, ay1, box.width, by1 - ay1};       // the bottom
            else if (spansX && ay1 >= by1 && a.y < by1) next = {box.x, box.y, box.width, a.y - box.y};  // the top
            else if (spansY && a.x <= box.x && ax1 > box.x) next = {ax1, box.y, bx1 - ax1, box.height}; // the left
            else if (spansY && ax1 >= bx1 && a.x < bx1) next = {box.x, box.y, a.x - box.x, box.height}; // the right
            if (next == box) continue;
            // An area reaching past the far edge gives a negative size, clamped here to empty.
            box = {next.x, next.y, std::max(0, next.width), std::max(0, next.height)};
            shrunk = true;
            if (box.empty()) break;
        }
    }
    return box.empty() ? PixelRect{frame.x, frame.y, 0, 0} : box;
}

std::optional<PixelRect> pixelClip(const std::optional<Rect>& clip) {
    if (!clip) return std::nullopt;
    // Edges are rounded, not the size, so clips that share an edge still meet: x 10.4 with width
    // 5.3 runs from 10 to 16, six pixels.
    const int x0 = int(std::floor(clip->x + 0.5f)), y0 = int(std::floor(clip->y + 0.5f));
    const int x1 = int(std::floor(clip->x + clip->width + 0.5f)), y1 = int(std::floor(clip->y + clip->height + 0.5f));
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::optional<PixelRect> opaqueArea(const Graphic& graphic, PixelEdges edges) {
    const auto* image = dynamic_cast<const Image*>(&graphic);
    if (!image || graphic.color.a < 1) return std::nullopt;
    // Without a sprite the image is a plain colour, so its alpha alone decides.
    if (image->sprite) {
        const std::shared_ptr<Texture>& texture = image->sprite->texture;
        if (!texture || !texture->isOpaque()) return std::nullopt;
    }
    Rect r;
    if (image->preserveAspect && image->sprite) {
        r = image->drawRect();
    } else {
        const std::array<Vec2, 4> c = graphic.screenCorners();
        // turned quads are left out: only rectangles along the screen's axes are worked out
        if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y) return std::nullopt;
        // Mirrored graphics have their corners swapped; min and max keep the size positive.
        const Vec2 lo = glm::min(c[0], c[2]), hi = glm::max(c[0], c[2]);
        r = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    const bool inside = edges == PixelEdges::Inside;
    // rounded corners let what is behind show: only the band between them is surely painted over
    // (where the layout puts it, the whole rectangle: a cut corner is no room to show anything in)
    if (const CornerRadii radii = image->screenRadii(); radii.any() && inside) r = roundedRectSolidBand(r, radii);
    // Inside: only pixels whose whole square lies inside, painted over whatever the edge
    auto low = [&](float v) { return int(inside ? std::ceil(v) : std::round(v)); };
    // Edges at 10.4 and 20.6 give pixels 11 to 20 for Inside, and 10 to 21 for Nearest.
    auto high = [&](float v) { return int(inside ? std::floor(v) : std::round(v)); };
    const int x0 = low(r.x), y0 = low(r.y), x1 = high(r.x + r.width), y1 = high(r.y + r.height);
    // Inside a sliver from 10.2 to 10.8 the edges cross (11 and 10), so the width is clamped to
    // zero.
    PixelRect area{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (const std::optional<PixelRect> clip = pixelClip(graphic.clipRect())) area = intersect(area, *clip);
    return area;
}

PixelRect uncoveredByOpaqueUi(const PixelRect& frame) {
    std::vector<PixelRect> opaque;
    for (const Canvas* canvas : Canvas::rootCanvases())
        for (const Graphic* graphic : canvas->graphics())
            if (std::optional<PixelRect> area = opaqueArea(*graphic, PixelEdges::Nearest); area && !area->empty())
                opaque.push_back(*area);
    return uncoveredArea(frame, opaque);
}

} // namespace ds
