#pragma once
// The renderer calls of one frame, written down before they reach the GPU, so that a frame can be
// compared with the one drawn before it (and skipped when it would draw the same), then replayed.
#include "platform/render/Renderer.h"

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace ds {

class FrameCommands {
public:
    void begin(int width, int height); // forgets the last frame's calls
    int width() const { return width_; }
    int height() const { return height_; }

    void setViewport(const PixelRect& rect);
    void setClip(const std::optional<PixelRect>& rect);
    void clear(bool colorBuffer, bool depthBuffer, const Color& color);
    void drawMesh(const GpuMesh& mesh, const Mat4& model, const Mat4& viewProjection, const Surface& surface,
                  const Lighting& lighting, uint32_t firstIndex = 0, uint32_t indexCount = 0);
    void drawSprites(const Mat4& viewProjection, const GpuTexture* texture, std::span<const SpriteVertex> vertices);
    // Ends the frame's background: what is drawn up to here, over a cleared depth, leaving the
    // depth alone. generation: grows whenever the GPU data those calls use is made again.
    void markBackground(uint64_t generation);

    // Whether both frames have a background, drawn by the same calls.
    bool sameBackground(const FrameCommands& other) const;

    // The whole frame, beginFrame to endFrame. Restore: the renderer's kept background stands for
    // the calls up to the mark (when it has one of the frame's size; else as Keep). Keep: the
    // background is drawn and then kept. Returns whether the renderer now keeps this background.
    enum class Background { Draw, Keep, Restore };
    bool replay(Renderer& renderer, Background background) const;

    bool operator==(const FrameCommands&) const = default;

private:
    struct Viewport {
        PixelRect rect;
        bool operator==(const Viewport&) const = default;
    };
    struct Clip {
        std::optional<PixelRect> rect;
        bool operator==(const Clip&) const = default;
    };
    struct Clear {
        bool color, depth;
        Color value;
        bool operator==(const Clear&) const = default;
    };
    struct MeshDraw {
        const GpuMesh* mesh;
        Mat4 model, viewProjection;
        Surface surface;
        Lighting lighting;
        uint32_t firstIndex, indexCount;
        bool operator==(const MeshDraw&) const = default;
    };
    struct SpriteDraw {
        Mat4 viewProjection;
        const GpuTexture* texture;
        size_t firstVertex, vertexCount; // in vertices_
        bool operator==(const SpriteDraw&) const = default;
    };
    struct BackgroundMark {
        uint64_t generation;
        bool operator==(const BackgroundMark&) const = default;
    };
    using Command = std::variant<Viewport, Clip, Clear, MeshDraw, SpriteDraw, BackgroundMark>;

    int width_ = 0, height_ = 0;
    std::vector<Command> commands_;
    std::vector<SpriteVertex> vertices_;
    std::optional<size_t> backgroundEnd_; // index of the mark
};

} // namespace ds
