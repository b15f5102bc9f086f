/*
 * Finds the area a sprite covers, either the whole rectangle or the largest centred fit that keeps
 * its proportions.
 */
#include "platform/ui/Image.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {

Rect Image::drawRect() const {
    const Rect r = screenRect();
    if (!preserveAspect || !sprite || sprite->size().x <= 0 || sprite->size().y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const float spriteAspect = sprite->size().x / sprite->size().y;
    Vec2 size(r.width, r.width / spriteAspect);
    // Full width is tried first: a square sprite in 200 x 100 would be 200 high, so it becomes 100
    // x 100, starting 50 in from the left.
    if (size.y > r.height) size = Vec2(r.height * spriteAspect, r.height);
    const Vec2 lo = r.center() - size / 2.0f;
    return {lo.x, lo.y, size.x, size.y};
}

void registerImage(TypeRegistry& r) {
    r.add<Image>("Image").base<Graphic>().field("sprite", &Image::sprite).field("preserveAspect", &Image::preserveAspect);
}

} // namespace ds
