#pragma once
// The glyph atlas's pages as textures: the renderer's copy of what the atlas placed, and the
// glyphs of a layout as sprite quads on them.
#include "platform/font/GlyphAtlas.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <vector>

namespace ds {

class GlyphTextures {
public:
    explicit GlyphTextures(Renderer& renderer, int pageSize = 512);

    // Appends one quad per visible glyph of layout, placed with the box's lower-left at origin, to
    // the batch of its page; batches keep the order pages were first used. A page whose texture
    // could not be made draws nothing.
    struct Batch {
        const GpuTexture* page = nullptr;
        std::vector<SpriteVertex> vertices;
    };
    void appendQuads(Font& font, int pixelSize, const TextLayout& layout, Vec2 origin, uint32_t color,
                     std::vector<Batch>& batches);

    // The atlas's trim, dropping the textures with its glyphs; call between frames.
    void trim(size_t maxPages = 32);
    GlyphAtlas& atlas() { return atlas_; }
    size_t pageCount() const { return atlas_.pageCount(); }

private:
    void upload(); // copies what the atlas placed since the last call into the page textures

    Renderer& renderer_;
    GlyphAtlas atlas_;
    std::vector<std::shared_ptr<GpuTexture>> pages_;
};

} // namespace ds
