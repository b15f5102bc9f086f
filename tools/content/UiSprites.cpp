/*
 * Sets each pixel's alpha from its distance to the centre.
 */
#include "UiSprites.h"

#include <algorithm>
#include <cmath>

namespace ds::content {

Bitmap roundSprite(int size, float ringWidth) {
    Bitmap b(size, size);
    const float r = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres: at size 4, pixel (0, 0) lies 2.12 from the middle,
            // beyond r = 2, and gets alpha 0.
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            // one pixel of fade at each edge
            float a = std::clamp(r - d, 0.0f, 1.0f);
            if (ringWidth > 0) a = std::min(a, std::clamp(d - (r - ringWidth), 0.0f, 1.0f));
            b.setPixel(x, y, {1, 1, 1, a});
        }
    return b;
}

} // namespace ds::content
