/*
 * Works out where an image lands on screen and how much of a pixel it covers. drawRect settles the
 * rectangle, screenRadii fits the corner radii to it, and coverageAt combines both. These methods
 * store nothing, so each call recomputes from the current fields and transform.
 */
#include "platform/ui/Image.h"

#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

Rect Image::drawRect() const {
    const Rect r = screenRect();
    if (!preserveAspect || !sprite || sprite->size().x <= 0 || sprite->size().y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const float spriteAspect = sprite->size().x / sprite->size().y;
    // Tries the full width first: a square sprite in a 200 x 100 rectangle would be 200 high, so
    // the height decides instead and gives 100 x 100, centred.
    Vec2 size(r.width, r.width / spriteAspect);
    if (size.y > r.height) size = Vec2(r.height * spriteAspect, r.height);
    const Vec2 lo = r.center() - size / 2.0f;
    return {lo.x, lo.y, size.x, size.y};
}

CornerRadii Image::screenRadii() const {
    if (cornerRadius <= 0) return {};
    // Only the vertical scale counts; the absolute value keeps a mirrored image's radius positive.
    const float r = cornerRadius * std::abs(transform().lossyScale().y);
    const bool top = roundedCorners != RoundedCorners::Bottom, bottom = roundedCorners != RoundedCorners::Top;
    const CornerRadii fitted = fitRadii({bottom ? r : 0, top ? r : 0, top ? r : 0, bottom ? r : 0}, drawRect().size());
    // whole pixels, as the renderer passes them on; down, so that they stay within the fit
    auto whole = [](float v) { return std::floor(v); };
    return {whole(fitted.lowerLeft), whole(fitted.upperLeft), whole(fitted.upperRight), whole(fitted.lowerRight)};
}

float Image::coverageAt(Vec2 p) const {
    const Rect r = drawRect();
    if (!r.contains(p)) return 0;
    const CornerRadii radii = screenRadii();
    return radii.any() ? roundedRectCoverage(r, radii, p) : 1;
}

void registerImage(TypeRegistry& r) {
    r.add<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cornerRadius", &Image::cornerRadius)
        .field("roundedCorners", &Image::roundedCorners);
}

} // namespace ds
