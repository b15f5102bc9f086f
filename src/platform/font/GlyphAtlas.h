#pragma once
// Rasterised glyphs packed into square pages, once per font, size and codepoint. The atlas only
// places glyphs: the pixels of each newly placed glyph wait in uploads() until whoever holds the
// pages' textures copies them in, so it needs no GPU and one atlas serves every font.
#include "platform/font/Font.h"
#include "platform/font/TextLayout.h"

#include <map>
#include <tuple>
#include <vector>

namespace ds {

struct AtlasGlyph {
    int page = -1;                // index into the pages; -1 for glyphs without pixels (spaces)
    Vec2 uvMin, uvMax;            // v-up texture coordinates of the bitmap
    int width = 0, height = 0;
    int left = 0, top = 0;        // bitmap's top-left from the pen, y up
};

// A glyph's quad in pixels, y up, and where its pixels are on its page.
struct GlyphQuad {
    int page = 0;
    Vec2 min, max;
    Vec2 uvMin, uvMax;
};

class GlyphAtlas {
public:
    // Pages are small: a page's texture is pageSize² RGBA texels (1 MB at 512) and an interface's
    // few fonts and sizes fill one or two.
    explicit GlyphAtlas(int pageSize = 512);

    const AtlasGlyph& glyph(Font& font, int pixelSize, char32_t codepoint);

    // One quad per visible glyph of layout, placed with the box's lower-left at origin, in the
    // layout's order; whole pixels keep the rasterised coverage sharp.
    std::vector<GlyphQuad> quads(Font& font, int pixelSize, const TextLayout& layout, Vec2 origin);

    // A newly placed glyph's pixels: white with the coverage as alpha, rows from the top down, for
    // texels [x, x + width) × [y, y + height) of its page counted from the page's top-left.
    struct Upload {
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    // The uploads since the last call, oldest first; pages are numbered in the order they fill.
    std::vector<Upload> takeUploads();

    // Drops every glyph once the atlas holds more than maxPages pages (32 of 512²: 8 M texels,
    // 32 MB), so the holder of the textures drops them too; true when it did. Call between frames.
    bool trim(size_t maxPages = 32);
    size_t pageCount() const { return pages_.size(); }
    int pageSize() const { return pageSize_; }

private:
    struct Page {
        int shelfY = 0, shelfHeight = 0, cursorX = 0; // shelf packing from the top-left
    };
    bool place(int w, int h, int& page, int& x, int& y);

    int pageSize_;
    std::vector<Page> pages_;
    std::vector<Upload> uploads_;
    std::map<std::tuple<uint32_t, int, char32_t>, AtlasGlyph> glyphs_;
};

} // namespace ds
