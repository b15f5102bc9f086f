/*
 * Looks a glyph up by font id, size and codepoint; on a miss it is rasterised, given a spot on the
 * last page, queued as an upload and remembered. Drawing text goes through the same lookup, so
 * quads for new glyphs refer to texels that are still waiting in the upload queue.
 */
#include "platform/font/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ds {

namespace {
constexpr int kPadding = 1; // keeps neighbours out of smooth sampling
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {}

// Only the last page is tried, so gaps left on earlier pages stay empty. On a 512 page with the
// cursor at 500, a 20 wide glyph needs 521 and opens the next shelf at x 0.
bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > pageSize_ || h + kPadding > pageSize_) return false;
    Page* p = pages_.empty() ? nullptr : &pages_.back();
    if (p && p->cursorX + w + kPadding > pageSize_) { // next shelf
        p->shelfY += p->shelfHeight;
        p->shelfHeight = 0;
        p->cursorX = 0;
    }
    if (!p || p->shelfY + h + kPadding > pageSize_) {
        pages_.emplace_back();
        p = &pages_.back();
    }
    x = p->cursorX;
    y = p->shelfY;
    p->cursorX += w + kPadding;
    p->shelfHeight = std::max(p->shelfHeight, h + kPadding);
    page = int(pages_.size()) - 1;
    return true;
}

const AtlasGlyph& GlyphAtlas::glyph(Font& font, int pixelSize, char32_t codepoint) {
    auto key = std::make_tuple(font.id(), pixelSize, codepoint);
    // Glyphs without pixels are remembered too, with page -1, so a space is rasterised once.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    GlyphBitmap bitmap = font.rasterize(codepoint, pixelSize);
    int page = 0, x = 0, y = 0;
    if (bitmap.width > 0 && bitmap.height > 0 && place(bitmap.width, bitmap.height, page, x, y)) {
        std::vector<uint8_t> rgba(bitmap.coverage.size() * 4, 255);
        for (size_t i = 0; i < bitmap.coverage.size(); ++i) rgba[i * 4 + 3] = bitmap.coverage[i];
        uploads_.push_back({page, x, y, bitmap.width, bitmap.height, std::move(rgba)});
        const float s = float(pageSize_);
        g.page = page;
        // Rows count down but v counts up: 16 rows at y 0 of a 512 page span v 0.96875 to 1.
        g.uvMin = Vec2(float(x) / s, 1.0f - float(y + bitmap.height) / s);
        g.uvMax = Vec2(float(x + bitmap.width) / s, 1.0f - float(y) / s);
        g.width = bitmap.width;
        g.height = bitmap.height;
        g.left = bitmap.left;
        g.top = bitmap.top;
    }
    // Map nodes don't move on insertion, so the reference holds until trim() clears the map.
    return glyphs_.emplace(key, g).first->second;
}

std::vector<GlyphQuad> GlyphAtlas::quads(Font& font, int pixelSize, const TextLayout& layout, Vec2 origin) {
    std::vector<GlyphQuad> out;
    out.reserve(layout.glyphs.size());
    for (const PlacedGlyph& placed : layout.glyphs) {
        const AtlasGlyph& g = glyph(font, pixelSize, placed.codepoint);
        if (g.page < 0) continue;
        const float x0 = std::round(origin.x + placed.pen.x) + float(g.left);
        const float y1 = std::round(origin.y + placed.pen.y) + float(g.top);
        out.push_back({g.page, Vec2(x0, y1 - float(g.height)), Vec2(x0 + float(g.width), y1), g.uvMin, g.uvMax});
    }
    return out;
}

std::vector<GlyphAtlas::Upload> GlyphAtlas::takeUploads() { return std::exchange(uploads_, {}); }

bool GlyphAtlas::trim(size_t maxPages) {
    if (pages_.size() <= maxPages) return false;
    // Cached glyphs and queued uploads both hold page indices, so they must go together with the
    // pages.
    glyphs_.clear();
    pages_.clear();
    uploads_.clear();
    return true;
}

} // namespace ds
