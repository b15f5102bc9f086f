#pragma once
// The renderer calls of one frame, written down before they reach the GPU, so that a frame can be
// compared with the one drawn before it (skipped when it would draw the same, or drawn only where
// it differs), then replayed.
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
    // The calls between them draw area at scale of its resolution (Renderer::beginReducedView).
    void beginReducedView(const PixelRect& area, float scale);
    void endReducedView();
    // Ends the frame's background: what is drawn up to here, over a cleared depth, leaving the
    // depth alone. generation: grows whenever the GPU data those calls use is made again.
    void markBackground(uint64_t generation);

    // Whether both frames have a background, drawn by the same calls.
    bool sameBackground(const FrameCommands& other) const;
    // The part of the frame where its pixels may differ from last's, both drawn on the same GPU
    // data; none when they differ in size.
    std::optional<PixelRect> changedArea(const FrameCommands& last) const;

    // The whole frame, beginFrame to endFrame. Restore: the renderer's kept background stands for
    // the calls up to the mark (when it has one of the frame's size; else as Keep). Keep: the
    // background is drawn and then kept. Returns whether the renderer now keeps this background.
    // redraw: only that area is drawn (a Keep frame must be drawn whole, so its copy is whole).
    enum class Background { Draw, Keep, Restore };
    bool replay(Renderer& renderer, Background background, const std::optional<PixelRect>& redraw = std::nullopt) const;

    // the calls alone; what recording keeps along the way follows from them
    bool operator==(const FrameCommands& other) const {
        return width_ == other.width_ && height_ == other.height_ && commands_ == other.commands_ &&
               vertices_ == other.vertices_ && backgroundEnd_ == other.backgroundEnd_;
    }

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
    struct ReducedView {
        PixelRect area;
        float scale;
        bool operator==(const ReducedView&) const = default;
    };
    struct ReducedViewEnd {
        bool operator==(const ReducedViewEnd&) const = default;
    };
    using Command = std::variant<Viewport, Clip, Clear, MeshDraw, SpriteDraw, BackgroundMark, ReducedView, ReducedViewEnd>;
    // A command with the viewport it maps through and the pixels it can reach (within the clip).
    struct Entry {
        Command command;
        PixelRect viewport, area;
        bool operator==(const Entry&) const = default;
    };

    void add(Command command, const PixelRect& area);
    PixelRect screenArea(std::span<const Vec3> points, const Mat4& toClip) const;
    bool sameEntry(size_t i, const FrameCommands& other, size_t j) const; // sprites by their vertices

    int width_ = 0, height_ = 0;
    std::vector<Entry> commands_;
    std::vector<SpriteVertex> vertices_;
    std::optional<size_t> backgroundEnd_; // index of the mark
    PixelRect viewport_;                  // as the calls so far leave it
    std::optional<PixelRect> clip_;
    PixelRect reducedArea_; // of the reduced view being recorded
    std::vector<Vec3> spritePoints_; // reused for each sprite call's area, so drawing allocates nothing
};

} // namespace ds
