#pragma once
// Lays text out in a box: lines broken at '\n' and, with wrapping, between words (a word wider
// than the box is broken between letters); each line aligned in the box. Pixels, y up. With an
// ellipsis, text that does not fit the box ends in "…" inside it instead of running past it.
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace ds {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 14;
    float lineSpacing = 1.0f; // times the font's line height
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    // Lines past the box's height are dropped and any line wider than the box is cut, each cut
    // line ending in "…" (at least one line is kept).
    bool ellipsis = false;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 pen;      // on the baseline, from the box's lower-left corner
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs; // visible glyphs only (no spaces or breaks)
    int lineCount = 0;
    float width = 0;  // the widest line
    float height = 0; // of all lines, by line height
    bool ellipsised = false; // some text was cut to fit
};

TextLayout layoutText(Font& font, const std::u32string& text, const TextStyle& style, Vec2 boxSize);

} // namespace ds
