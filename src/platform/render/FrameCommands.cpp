#include "platform/render/FrameCommands.h"

namespace ds {

void FrameCommands::begin(int width, int height) {
    width_ = width;
    height_ = height;
    commands_.clear();
    vertices_.clear();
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

void FrameCommands::replay(Renderer& renderer) const {
    renderer.beginFrame(width_, height_);
    for (const Command& command : commands_) {
        if (const auto* c = std::get_if<Viewport>(&command)) {
            renderer.setViewport(c->rect);
        } else if (const auto* c = std::get_if<Clip>(&command)) {
            renderer.setClip(c->rect);
        } else if (const auto* c = std::get_if<Clear>(&command)) {
            renderer.clear(c->color, c->depth, c->value);
        } else if (const auto* c = std::get_if<MeshDraw>(&command)) {
            renderer.drawMesh(*c->mesh, c->model, c->viewProjection, c->surface, c->lighting, c->firstIndex,
                              c->indexCount);
        } else if (const auto* c = std::get_if<SpriteDraw>(&command)) {
            renderer.drawSprites(c->viewProjection, c->texture,
                                 std::span(vertices_).subspan(c->firstVertex, c->vertexCount));
        }
    }
    renderer.endFrame();
}

} // namespace ds
