#include "platform/render/TextLayout.h"

#include "platform/render/FontFace.h"

#include <algorithm>

namespace ds {
namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct Line {
    size_t begin = 0, end = 0; // [begin, end) of the text, trailing spaces excluded
    float width = 0;
};

// Width of text[begin, end) at the pen, with kerning.
float measure(FontFace& face, const std::u32string& text, size_t begin, size_t end, int size) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) w += face.kerning(text[i - 1], text[i], size);
        w += face.advance(text[i], size);
    }
    return w;
}

// Widths are summed as the text is read and a word is measured only until it overflows, so a long
// line, or one word far wider than the box, costs time in proportion to its length.
std::vector<Line> breakLines(FontFace& face, const std::u32string& text, const TextStyle& style, float maxWidth) {
    std::vector<Line> lines;
    const int size = style.pixelSize;
    size_t lineStart = 0;
    float lineWidth = 0; // of text[lineStart, i)
    // the width of text[lineStart, k + 1) from that of text[lineStart, k)
    auto widen = [&](float width, size_t k) {
        if (k > lineStart) width += face.kerning(text[k - 1], text[k], size);
        return width + face.advance(text[k], size);
    };
    auto finish = [&](size_t end) {
        size_t e = end;
        while (e > lineStart && isSpace(text[e - 1])) --e;
        lines.push_back({lineStart, e, measure(face, text, lineStart, e, size)});
    };
    size_t i = 0;
    while (i <= text.size()) {
        if (i == text.size() || text[i] == '\n') {
            finish(i);
            lineStart = ++i;
            lineWidth = 0;
            continue;
        }
        if (!style.wrap) {
            ++i;
            continue;
        }
        // The next word with the spaces before it, until the line overflows.
        size_t wordEnd = i;
        float width = lineWidth;
        bool fits = true;
        auto take = [&] {
            width = widen(width, wordEnd++);
            fits = width <= maxWidth;
            return fits;
        };
        while (wordEnd < text.size() && isSpace(text[wordEnd]) && take()) {}
        while (fits && wordEnd < text.size() && text[wordEnd] != '\n' && !isSpace(text[wordEnd]) && take()) {}
        if (fits) {
            i = wordEnd;
            lineWidth = width;
            continue;
        }
        if (i > lineStart) { // the word goes onto a new line
            finish(i);
            while (i < text.size() && isSpace(text[i])) ++i;
            lineStart = i;
            lineWidth = 0;
            continue;
        }
        // A word wider than the box on a line of its own: break it between letters.
        size_t cut = lineStart + 1;
        for (float w = widen(0, lineStart); cut < wordEnd; ++cut) {
            w = widen(w, cut);
            if (w > maxWidth) break;
        }
        finish(cut);
        lineStart = i = cut;
        lineWidth = 0;
    }
    return lines;
}

} // namespace

TextLayout layoutText(FontFace& face, const std::u32string& text, const TextStyle& style, Vec2 boxSize) {
    TextLayout out;
    if (style.pixelSize <= 0 || text.empty()) return out;
    const FontMetrics m = face.metrics(style.pixelSize);
    const float lineHeight = m.lineHeight * style.lineSpacing;
    const std::vector<Line> lines = breakLines(face, text, style, std::max(boxSize.x, 0.0f));
    out.lineCount = int(lines.size());
    out.height = lineHeight * float(lines.size());
    for (const Line& l : lines) out.width = std::max(out.width, l.width);

    float top = boxSize.y; // where the block's first line box starts, y up
    if (style.vertical == VerticalAlign::Middle) top = (boxSize.y + out.height) / 2;
    else if (style.vertical == VerticalAlign::Bottom) top = out.height;
    // Glyphs sit in their line box as the font's ascender and descender split it.
    const float baselineInLine = (lineHeight + m.ascender - m.descender) / 2;

    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float x = 0;
        if (style.horizontal == HorizontalAlign::Center) x = (boxSize.x - l.width) / 2;
        else if (style.horizontal == HorizontalAlign::Right) x = boxSize.x - l.width;
        const float baseline = top - lineHeight * float(n) - baselineInLine;
        for (size_t i = l.begin; i < l.end; ++i) {
            if (i > l.begin) x += face.kerning(text[i - 1], text[i], style.pixelSize);
            if (!isSpace(text[i])) out.glyphs.push_back({text[i], Vec2(x, baseline), int(n)});
            x += face.advance(text[i], style.pixelSize);
        }
    }
    return out;
}

} // namespace ds
