/*
 * Turns a label's settings into what text layout needs: a font, a size in screen pixels and an
 * alignment. textStyle builds on pixelFontSize and alignmentFractions, so a changed scale takes
 * effect at the next call.
 */
#include "platform/ui/Label.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace ds {

Font* Label::resolvedFont() const { return font ? font.get() : Font::defaultFont().get(); }

float Label::pixelFontSize() const { return fontSize * std::abs(transform().lossyScale().y); }

Vec2 Label::alignmentFractions() const {
    const int a = static_cast<int>(alignment);
    // Relies on the enum running row by row from the top: MiddleRight is 5, so x = 2 / 2 = 1 and y
    // = 1 - 1 / 2 = 0.5.
    return {static_cast<float>(a % 3) / 2.0f, 1.0f - static_cast<float>(a / 3) / 2.0f};
}

TextStyle Label::textStyle() const {
    TextStyle style;
    // A tiny or zero scale still gives one pixel.
    style.pixelSize = std::max(1, int(std::lround(pixelFontSize())));
    const Vec2 align = alignmentFractions();
    style.horizontal = align.x < 0.25f ? HorizontalAlign::Left : align.x > 0.75f ? HorizontalAlign::Right : HorizontalAlign::Center;
    style.vertical = align.y > 0.75f ? VerticalAlign::Top : align.y < 0.25f ? VerticalAlign::Bottom : VerticalAlign::Middle;
    style.wrap = wrap;
    style.ellipsis = ellipsis;
    return style;
}

void registerLabel(TypeRegistry& r) {
    r.add<Label>("Label")
        .base<Graphic>()
        .field("text", &Label::text)
        .field("font", &Label::font)
        .field("fontSize", &Label::fontSize)
        .field("alignment", &Label::alignment)
        .field("wrap", &Label::wrap)
        .field("ellipsis", &Label::ellipsis);
}

} // namespace ds
