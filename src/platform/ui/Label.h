#pragma once
// A text drawn in its rectangle with a font, size, colour and alignment.
#include "platform/reflection/EnumNames.h"
#include "platform/font/Font.h"
#include "platform/font/TextLayout.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace ds {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
template <> struct EnumNames<TextAlignment> {
    static std::vector<std::string> names() {
        return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    }
};

class Label : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // none: the default font
    float fontSize = 14;         // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;            // break lines at the rectangle's width
    bool ellipsis = false;       // text that does not fit the rectangle ends in "…" inside it

    Font* resolvedFont() const;   // font, or the default one; null only without any font
    float pixelFontSize() const;  // fontSize in screen pixels on the current screen
    // Alignment as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
    Vec2 alignmentFractions() const;
    TextStyle textStyle() const;  // how the text is laid out in its rectangle on the current screen
};

void registerLabel(TypeRegistry& r);

} // namespace ds
