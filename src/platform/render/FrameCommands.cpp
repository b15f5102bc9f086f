#include "platform/render/FrameCommands.h"

#include <algorithm>

namespace ds {

void FrameCommands::begin(int width, int height) {
    width_ = width;
    height_ = height;
    commands_.clear();
    vertices_.clear();
    backgroundEnd_.reset();
}

void FrameCommands::setViewport(const PixelRect& rect) { commands_.push_back(Viewport{rect}); }

void FrameCommands::setClip(const std::optional<PixelRect>& rect) { commands_.push_back(Clip{rect}); }

void FrameCommands::clear(bool colorBuffer, bool depthBuffer, const Color& color) {
    if (colorBuffer || depthBuffer) commands_.push_back(Clear{colorBuffer, depthBuffer, color});
}

void FrameCommands::drawMesh(const GpuMesh& mesh, const Mat4& model, const Mat4& viewProjection, const Surface& surface,
                             const Lighting& lighting, uint32_t firstIndex, uint32_t indexCount) {
    commands_.push_back(MeshDraw{&mesh, model, viewProjection, surface, lighting, firstIndex, indexCount});
}

void FrameCommands::drawSprites(const Mat4& viewProjection, const GpuTexture* texture,
                                std::span<const SpriteVertex> vertices) {
    commands_.push_back(SpriteDraw{viewProjection, texture, vertices_.size(), vertices.size()});
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void FrameCommands::markBackground(uint64_t generation) {
    backgroundEnd_ = commands_.size();
    commands_.push_back(BackgroundMark{generation});
}

bool FrameCommands::sameBackground(const FrameCommands& other) const {
    // The background holds no sprites, so the commands alone say what it looks like.
    return backgroundEnd_ && backgroundEnd_ == other.backgroundEnd_ && width_ == other.width_ &&
           height_ == other.height_ &&
           std::equal(commands_.begin(), commands_.begin() + ptrdiff_t(*backgroundEnd_ + 1), other.commands_.begin());
}

bool FrameCommands::replay(Renderer& renderer, Background background) const {
    renderer.beginFrame(width_, height_);
    const bool restored = background == Background::Restore && backgroundEnd_ && renderer.restoreBackground();
    bool kept = restored;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        const bool inKeptBackground = restored && i < *backgroundEnd_;
        if (const auto* c = std::get_if<Viewport>(&command)) {
            renderer.setViewport(c->rect);
        } else if (const auto* c = std::get_if<Clip>(&command)) {
            renderer.setClip(c->rect);
        } else if (inKeptBackground) {
            continue;
        } else if (const auto* c = std::get_if<Clear>(&command)) {
            renderer.clear(c->color, c->depth, c->value);
        } else if (const auto* c = std::get_if<MeshDraw>(&command)) {
            renderer.drawMesh(*c->mesh, c->model, c->viewProjection, c->surface, c->lighting, c->firstIndex,
                              c->indexCount);
        } else if (const auto* c = std::get_if<SpriteDraw>(&command)) {
            renderer.drawSprites(c->viewProjection, c->texture,
                                 std::span(vertices_).subspan(c->firstVertex, c->vertexCount));
        } else if (std::holds_alternative<BackgroundMark>(command) && !restored && background != Background::Draw) {
            renderer.keepBackground();
            kept = true;
        }
    }
    renderer.endFrame();
    return kept;
}

} // namespace ds
