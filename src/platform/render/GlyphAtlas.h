#pragma once
// Rasterised glyphs packed into atlas textures (pages), uploaded once per face, size and codepoint.
// Pages are white with the glyph's coverage as alpha, so a vertex colour tints the text.
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace ds {

class FontFace;

struct AtlasGlyph {
    const GpuTexture* page = nullptr; // null for glyphs without pixels (spaces)
    Vec2 uvMin, uvMax;                // v-up texture coordinates of the bitmap
    int width = 0, height = 0;
    int left = 0, top = 0;            // bitmap's top-left from the pen, y up
};

class GlyphAtlas {
public:
    // Pages are small: each one is a texture of pageSize² RGBA texels in memory (1 MB at 512) and
    // an interface's few fonts and sizes fill one or two.
    explicit GlyphAtlas(Renderer& renderer, int pageSize = 512);

    const AtlasGlyph& glyph(FontFace& face, int pixelSize, char32_t codepoint);

    // Appends one quad per visible glyph of layout, placed with the box's lower-left at origin, to
    // the batch of its page; batches keep the order pages were first used.
    struct Batch {
        const GpuTexture* page = nullptr;
        std::vector<SpriteVertex> vertices;
    };
    void appendQuads(FontFace& face, int pixelSize, const TextLayout& layout, Vec2 origin, uint32_t color,
                     std::vector<Batch>& batches);

    // Drops every glyph once the atlas holds more than maxPages pages (32 of 512²: 8 M texels, 32 MB);
    // call between frames.
    void trim(size_t maxPages = 32);
    size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        std::shared_ptr<GpuTexture> texture;
        int shelfY = 0, shelfHeight = 0, cursorX = 0; // shelf packing from the top-left
    };
    bool place(int w, int h, Page*& page, int& x, int& y);

    Renderer& renderer_;
    int pageSize_;
    std::vector<Page> pages_;
    std::map<std::tuple<uint32_t, int, char32_t>, AtlasGlyph> glyphs_;
};

} // namespace ds
