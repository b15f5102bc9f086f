/*
 * Packs rasterised glyphs into square texture pages and turns laid-out text into textured quads
 * grouped by page. Text enters through appendQuads, which asks glyph for each codepoint; a glyph
 * seen for the first time is rasterised, given a spot by place, uploaded and remembered in
 * glyphs_. Cached glyphs and the batches built from them hold raw pointers to textures owned by
 * pages_, so both are stale once trim has emptied the atlas.
 */
#include "platform/render/GlyphAtlas.h"

#include "platform/render/FontFace.h"

#include <algorithm>

namespace ds {

namespace {
constexpr int kPadding = 1; // keeps neighbours out of smooth sampling
}

GlyphAtlas::GlyphAtlas(Renderer& renderer, int pageSize) : renderer_(renderer), pageSize_(pageSize) {}

bool GlyphAtlas::place(int w, int h, Page*& page, int& x, int& y) {
    // With 1024-pixel pages and 1 pixel of padding, the largest bitmap that fits is 1023x1023.
    // This test also ensures that a fresh page has room.
    if (w + kPadding > pageSize_ || h + kPadding > pageSize_) return false;
    Page* p = pages_.empty() ? nullptr : &pages_.back();
    if (p && p->cursorX + w + kPadding > pageSize_) { // next shelf
        // shelfHeight already includes the padding. Only the newest page is tried, so space left
        // on earlier shelves and pages is not reused.
        p->shelfY += p->shelfHeight;
        p->shelfHeight = 0;
        p->cursorX = 0;
    }
    if (!p || p->shelfY + h + kPadding > pageSize_) {
        auto texture = renderer_.createTexture(pageSize_, pageSize_, nullptr, TextureFilter::Smooth);
        if (!texture) return false;
        pages_.push_back({std::move(texture)});
        p = &pages_.back();
    }
    x = p->cursorX;
    y = p->shelfY;
    p->cursorX += w + kPadding;
    p->shelfHeight = std::max(p->shelfHeight, h + kPadding);
    page = p;
    return true;
}

const AtlasGlyph& GlyphAtlas::glyph(FontFace& face, int pixelSize, char32_t codepoint) {
    auto key = std::make_tuple(face.id(), pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    GlyphBitmap bitmap = face.rasterize(codepoint, pixelSize);
    Page* page = nullptr;
    int x = 0, y = 0;
    // Empty bitmaps and failed placements both leave g.page null. That result is cached too, so
    // the glyph is not tried again until trim clears the map.
    if (bitmap.width > 0 && bitmap.height > 0 && place(bitmap.width, bitmap.height, page, x, y)) {
        std::vector<uint8_t> rgba(bitmap.coverage.size() * 4, 255);
        for (size_t i = 0; i < bitmap.coverage.size(); ++i) rgba[i * 4 + 3] = bitmap.coverage[i];
        renderer_.updateTexture(*page->texture, x, y, bitmap.width, bitmap.height, rgba.data());
        const float s = float(pageSize_);
        g.page = page->texture.get();
        // Bitmap rows count down from the page's top while v counts up, hence the flip: a 10x20
        // bitmap at (0, 0) on a 1024 page spans v from 1 - 20/1024 = 0.98 to 1.
        g.uvMin = Vec2(float(x) / s, 1.0f - float(y + bitmap.height) / s);
        g.uvMax = Vec2(float(x + bitmap.width) / s, 1.0f - float(y) / s);
        g.width = bitmap.width;
        g.height = bitmap.height;
        g.left = bitmap.left;
        g.top = bitmap.top;
    }
    return glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::appendQuads(FontFace& face, int pixelSize, const TextLayout& layout, Vec2 origin, uint32_t color,
                             std::vector<Batch>& batches) {
    for (const PlacedGlyph& placed : layout.glyphs) {
        const AtlasGlyph& g = glyph(face, pixelSize, placed.codepoint);
        if (!g.page) continue;
        auto batch = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.page == g.page; });
        if (batch == batches.end()) batch = batches.insert(batches.end(), Batch{g.page, {}});
        // Whole pixels keep the rasterised coverage sharp.
        const float x0 = std::round(origin.x + placed.pen.x) + float(g.left);
        // top is the upper edge above the pen: origin.y 100.4, pen.y 0, top 12 and height 15 give
        // y1 = 112 and y0 = 97.
        const float y1 = std::round(origin.y + placed.pen.y) + float(g.top);
        const float x1 = x0 + float(g.width), y0 = y1 - float(g.height);
        batch->vertices.push_back({{x0, y0, 0}, {g.uvMin.x, g.uvMin.y}, color});
        batch->vertices.push_back({{x0, y1, 0}, {g.uvMin.x, g.uvMax.y}, color});
        batch->vertices.push_back({{x1, y1, 0}, {g.uvMax.x, g.uvMax.y}, color});
        batch->vertices.push_back({{x1, y0, 0}, {g.uvMax.x, g.uvMin.y}, color});
    }
}

void GlyphAtlas::trim(size_t maxPages) {
    if (pages_.size() <= maxPages) return;
    glyphs_.clear();
    pages_.clear();
}

} // namespace ds
