#include "platform/render/OpaqueCover.h"

#include <algorithm>

namespace ds {

PixelRect uncoveredArea(const PixelRect& frame, std::span<const PixelRect> opaque) {
    PixelRect box = frame;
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
            box = {next.x, next.y, std::max(0, next.width), std::max(0, next.height)};
            shrunk = true;
            if (box.empty()) break;
        }
    }
    return box.empty() ? PixelRect{frame.x, frame.y, 0, 0} : box;
}

} // namespace ds
