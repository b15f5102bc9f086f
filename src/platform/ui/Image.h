#pragma once
// A sprite drawn over its rectangle, tinted with the colour; without a sprite, a plain colour fill.
// Its corners may be rounded: what lies outside the rounded outline is not drawn.
#include "platform/image/Sprite.h"
#include "platform/math/RoundedRect.h"
#include "platform/reflection/FieldType.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace ds {

enum class RoundedCorners { All, Top, Bottom };
template <> struct EnumNames<RoundedCorners> {
    static std::vector<std::string> names() { return {"All", "Top", "Bottom"}; }
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false; // fit the sprite inside the rectangle keeping its proportions
    float cornerRadius = 0;      // canvas units; at most half the shorter side, so a large one makes a pill
    RoundedCorners roundedCorners = RoundedCorners::All; // which corners take the radius

    // Where the sprite is drawn, in screen pixels: the rectangle, or its aspect-kept fit.
    Rect drawRect() const;
    // The corners' radii in whole screen pixels, fitted to drawRect (all zero when square).
    CornerRadii screenRadii() const;
    // How much of the pixel at a screen point the drawn outline covers, 0..1.
    float coverageAt(Vec2 screenPoint) const;
};

void registerImage(TypeRegistry& r);

} // namespace ds
