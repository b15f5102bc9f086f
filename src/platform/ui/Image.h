#pragma once
// A sprite drawn over its rectangle, tinted with the colour; without a sprite, a plain colour fill.
#include "platform/image/Sprite.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace ds {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false; // fit the sprite inside the rectangle keeping its proportions

    // Where the sprite is drawn, in screen pixels: the rectangle, or its aspect-kept fit.
    Rect drawRect() const;
};

void registerImage(TypeRegistry& r);

} // namespace ds
