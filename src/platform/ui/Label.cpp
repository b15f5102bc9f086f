/*
 * Resolves the font, pixel size and alignment of a text element from its fields and its transform.
 */
#include "platform/ui/Label.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace ds {

// Can still be null when the default font did not load.
const Font* Label::resolvedFont() const { return font ? font.get() : Font::defaultFont().get(); }

float Label::pixelFontSize() const { return fontSize * std::abs(transform().lossyScale().y); }

Vec2 Label::alignmentFractions() const {
    const int a = static_cast<int>(alignment);
    // Relies on the alignment values running in rows of three: 0 gives (0, 1), 4 gives (0.5, 0.5)
    // and 8 gives (1, 0).
    return {static_cast<float>(a % 3) / 2.0f, 1.0f - static_cast<float>(a / 3) / 2.0f};
}

void registerLabel(TypeRegistry& r) {
    r.add<Label>("Label")
        .base<Graphic>()
        .field("text", &Label::text)
        .field("font", &Label::font)
        .field("fontSize", &Label::fontSize)
        .field("alignment", &Label::alignment)
        .field("wrap", &Label::wrap);
}

} // namespace ds
