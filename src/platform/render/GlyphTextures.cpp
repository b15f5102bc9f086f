/*
 * Turns a text layout into textured quads grouped by atlas page. appendQuads takes placed quads
 * from the atlas, uploads the pending pixels, then builds vertices; pages_ is indexed by the
 * atlas's page number, so trim empties both together.
 */
#include "platform/render/GlyphTextures.h"

#include <algorithm>

namespace ds {

GlyphTextures::GlyphTextures(Renderer& renderer, int pageSize) : renderer_(renderer), atlas_(pageSize) {}

void GlyphTextures::upload() {
    for (const GlyphAtlas::Upload& u : atlas_.takeUploads()) {
        // A null from createTexture is stored too, so indices keep matching the atlas's page
        // numbers.
        const int size = atlas_.pageSize();
        while (int(pages_.size()) <= u.page) pages_.push_back(renderer_.createTexture(size, size, nullptr, TextureFilter::Smooth));
        if (pages_[size_t(u.page)]) renderer_.updateTexture(*pages_[size_t(u.page)], u.x, u.y, u.width, u.height, u.rgba.data());
    }
}

void GlyphTextures::appendQuads(Font& font, int pixelSize, const TextLayout& layout, Vec2 origin, uint32_t color,
                                std::vector<Batch>& batches) {
    const std::vector<GlyphQuad> quads = atlas_.quads(font, pixelSize, layout, origin);
    // Must come after atlas_.quads, which may have placed glyphs on a page that pages_ does not
    // hold yet.
    upload();
    for (const GlyphQuad& q : quads) {
        const GpuTexture* page = pages_[size_t(q.page)].get();
        if (!page) continue;
        auto batch = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.page == page; });
        if (batch == batches.end()) batch = batches.insert(batches.end(), Batch{page, {}});
        batch->vertices.push_back({{q.min.x, q.min.y, 0}, {q.uvMin.x, q.uvMin.y}, color});
        batch->vertices.push_back({{q.min.x, q.max.y, 0}, {q.uvMin.x, q.uvMax.y}, color});
        batch->vertices.push_back({{q.max.x, q.max.y, 0}, {q.uvMax.x, q.uvMax.y}, color});
        batch->vertices.push_back({{q.max.x, q.min.y, 0}, {q.uvMax.x, q.uvMin.y}, color});
    }
}

void GlyphTextures::trim(size_t maxPages) {
    // Batches hold raw pointers to these textures, so batches built earlier must not be drawn
    // afterwards.
    if (atlas_.trim(maxPages)) pages_.clear();
}

} // namespace ds
