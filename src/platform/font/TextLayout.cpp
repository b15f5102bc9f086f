#include "platform/font/TextLayout.h"

#include "platform/font/Font.h"

#include <algorithm>
#include <cmath>

namespace ds {
namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct Line {
    size_t begin = 0, end = 0; // [begin, end) of the text, trailing spaces excluded
    float width = 0;           // with the ellipsis
    bool ellipsis = false;     // "…" follows the text
};

// Width of text[begin, end) at the pen, with kerning.
float measure(Font& font, const std::u32string& text, size_t begin, size_t end, int size) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) w += font.kerning(text[i - 1], text[i], size);
        w += font.advance(text[i], size);
    }
    return w;
}

// Widths are summed as the text is read and a word is measured only until it overflows, so a long
// line, or one word far wider than the box, costs time in proportion to its length.
std::vector<Line> breakLines(Font& font, const std::u32string& text, const TextStyle& style, float maxWidth) {
    std::vector<Line> lines;
    const int size = style.pixelSize;
    size_t lineStart = 0;
    float lineWidth = 0; // of text[lineStart, i)
    // the width of text[lineStart, k + 1) from that of text[lineStart, k)
    auto widen = [&](float width, size_t k) {
        if (k > lineStart) width += font.kerning(text[k - 1], text[k], size);
        return width + font.advance(text[k], size);
    };
    auto finish = [&](size_t end) {
        size_t e = end;
        while (e > lineStart && isSpace(text[e - 1])) --e;
        lines.push_back({lineStart, e, measure(font, text, lineStart, e, size)});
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

constexpr char32_t kEllipsis = U'\u2026'; // "…"

// Keeps the lines the box has room for and cuts each line wider than the box so that it and the
// mark fit; true when anything was cut. A pixel of slack in height, as rounding gives.
bool fitWithEllipsis(Font& font, const std::u32string& text, int size, float lineHeight, Vec2 box, std::vector<Line>& lines) {
    const size_t room = size_t(std::max(1.0f, std::floor((box.y + 1) / lineHeight)));
    bool cut = false;
    if (lines.size() > room) {
        lines.resize(room);
        lines.back().ellipsis = cut = true;
    }
    const float markWidth = font.advance(kEllipsis, size);
    for (Line& l : lines) {
        if (l.width > box.x) l.ellipsis = cut = true;
        if (!l.ellipsis) continue;
        // the longest start of the line that leaves room for the mark
        size_t end = l.begin;
        for (float w = 0; end < l.end; ++end) {
            const float wider = w + (end > l.begin ? font.kerning(text[end - 1], text[end], size) : 0) + font.advance(text[end], size);
            if (wider + font.kerning(text[end], kEllipsis, size) + markWidth > box.x) break;
            w = wider;
        }
        while (end > l.begin && isSpace(text[end - 1])) --end;
        l.end = end;
        l.width = measure(font, text, l.begin, end, size) + (end > l.begin ? font.kerning(text[end - 1], kEllipsis, size) : 0) + markWidth;
    }
    return cut;
}

} // namespace

TextLayout layoutText(Font& font, const std::u32string& text, const TextStyle& style, Vec2 boxSize) {
    TextLayout out;
    if (style.pixelSize <= 0 || text.empty()) return out;
    const FontMetrics m = font.metrics(style.pixelSize);
    const float lineHeight = m.lineHeight * style.lineSpacing;
    std::vector<Line> lines = breakLines(font, text, style, std::max(boxSize.x, 0.0f));
    if (style.ellipsis && lineHeight > 0)
        out.ellipsised = fitWithEllipsis(font, text, style.pixelSize, lineHeight, Vec2(std::max(boxSize.x, 0.0f), boxSize.y), lines);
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
            if (i > l.begin) x += font.kerning(text[i - 1], text[i], style.pixelSize);
            if (!isSpace(text[i])) out.glyphs.push_back({text[i], Vec2(x, baseline), int(n)});
            x += font.advance(text[i], style.pixelSize);
        }
        if (!l.ellipsis) continue;
        if (l.end > l.begin) x += font.kerning(text[l.end - 1], kEllipsis, style.pixelSize);
        out.glyphs.push_back({kEllipsis, Vec2(x, baseline), int(n)});
    }
    return out;
}

} // namespace ds
