#pragma once
// Draws the live scene each frame at the engine's render phase: every enabled camera in depth
// order (its clear flags, the simulated room behind an AR camera, the mesh renderers of the layers
// in its culling mask, lit by one directional light and the ambient), then the UI canvases in
// draw order. In a window the frame is then shown scaled to fit. A frame that would draw exactly
// what the last one drew is not drawn again: the last picture stays (and is not shown again unless
// the window's size changed); one that
// differs only in part is drawn again only inside the rectangle around its differences.
#include "platform/render/FrameCommands.h"
#include "platform/render/GlyphTextures.h"
#include "platform/render/Renderer.h"
#include "platform/render/RoomBackground.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ds {

class Camera;
class Engine;
class GlContext;
class Graphic;
class Label;
class Material;
class Mesh;
class MeshRenderer;
class Texture;

class FrameRenderer {
public:
    // window: the context to present into, or null when headless.
    FrameRenderer(Engine& engine, Renderer& renderer, GlContext* window);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // One frame of the current scene, at the screen's size. While the view moves (a camera's pose or
    // projection changed in the last few frames) and opaque interface leaves at least half of the
    // screen to it, the cameras draw at movingViewScale of the screen's resolution, stretched to fit;
    // sharp: at full resolution all the same (a picture to keep). A frame with a screen capture asked
    // for is always sharp.
    void renderFrame(bool sharp = false);
    // 1: always sharp. The default is 0.5 where the GPU is a software rasteriser (a quarter of the
    // pixels to shade), else 1.
    void setMovingViewScale(float scale) { movingViewScale_ = std::clamp(scale, 0.1f, 1.0f); }
    float movingViewScale() const { return movingViewScale_; }
    bool lastFrameReduced() const { return reduced_; } // its cameras drew at the lower resolution
    uint64_t framesDrawn() const { return framesDrawn_; } // frames that reached the GPU
    // Where the cameras drew in the last frame: all of it but what opaque interface covered.
    const PixelRect& cameraArea() const { return cameraArea_; }
    uint64_t framesPresented() const { return framesPresented_; } // frames shown in the window

    Renderer& renderer() { return renderer_; }
    GlyphTextures& glyphs() { return glyphs_; }

    // GPU copies of assets, made on first use and dropped once the asset is gone.
    // Materials repeat their textures across the uvs; sprites clamp theirs, so edges do not bleed.
    const GpuTexture* textureFor(const std::shared_ptr<Texture>& texture, TextureWrap wrap);
    struct GpuMeshEntry {
        std::weak_ptr<const Mesh> source;
        std::shared_ptr<GpuMesh> gpu;
        std::vector<std::pair<uint32_t, uint32_t>> submeshes; // first index, index count
    };
    const GpuMeshEntry* meshFor(const std::shared_ptr<Mesh>& mesh);

private:
    bool viewMoving(const std::vector<Camera*>& cameras); // counts the frames the view has rested
    void drawCamera(Camera& camera, bool first, const PixelRect& uncovered);
    void drawRoom(const RoomShape& room, const Mat4& viewProjection);
    void drawRoomPhoto(const std::shared_ptr<Texture>& photo); // filling the view, undistorted
    void drawMeshes(const Camera& camera, const Mat4& viewProjection);
    void collectCanvasParts(); // what drawCanvases draws, in its order
    // The part of the frame outside what the frame's opaque interface covers.
    PixelRect uncoveredByOpaqueUi(int width, int height);
    void drawCanvases();
    void drawGraphic(const Graphic& graphic);
    void drawCanvasMesh(const MeshRenderer& renderer, bool& depthCleared);
    Surface surfaceOf(const Material& material);
    // offset: where a slide has moved it from its place, in pixels
    void drawLabel(const Label& label, uint32_t color, const std::optional<PixelRect>& clip, Vec2 offset);
    void addSprites(const GpuTexture* texture, const std::optional<PixelRect>& clip,
                    std::span<const SpriteVertex> vertices);
    void flushSprites();
    void pruneCaches();

    struct RoomMeshes {
        RoomShape shape;
        std::shared_ptr<GpuMesh> floor, walls, skirting, ceiling;
    };

    Engine& engine_;
    Renderer& renderer_;
    GlContext* window_;
    int hookId_ = 0;
    FrameCommands frame_, lastFrame_;
    bool drawnOnce_ = false;
    uint64_t changesAfterDraw_ = 0; // the renderer's change count right after the last drawn frame
    uint64_t framesDrawn_ = 0;
    PixelRect cameraArea_;
    float movingViewScale_ = 1;
    // Frames the view must rest before it is drawn sharp again: a hand holding the phone, or a key
    // held in the window, leaves a frame or two still between its moves, and a picture flickering
    // between sharp and soft looks worse than one that stays soft.
    static constexpr int kSharpAfterStillFrames = 4;
    std::vector<Mat4> lastViews_; // each camera's view projection in the last frame
    std::pair<int, int> lastViewSize_{0, 0};
    int stillFrames_ = kSharpAfterStillFrames; // since the view last moved
    bool reduced_ = false;
    uint64_t framesPresented_ = 0;
    std::pair<int, int> presentedSize_{0, 0}; // the window's drawable when last presented
    bool backgroundKept_ = false;  // the renderer keeps the last frame's background
    uint64_t roomGeneration_ = 0; // grows when the room's meshes or texture are made again
    GlyphTextures glyphs_;
    std::unique_ptr<RoomMeshes> room_;
    std::shared_ptr<GpuTexture> floorTexture_;
    std::weak_ptr<Texture> drawnPhoto_; // the room photo last drawn

    struct TextureEntry {
        std::weak_ptr<const Texture> source;
        std::shared_ptr<GpuTexture> gpu;
    };
    std::map<std::pair<const Texture*, TextureWrap>, TextureEntry> textures_;
    std::map<uint64_t, GpuMeshEntry> meshes_; // by mesh version

    struct CachedText {
        std::string key;
        TextLayout layout;
        bool used = false;
    };
    std::map<const Label*, CachedText> texts_;

    struct CanvasPart { // one of: a graphic, a model, or (neither) the start of a canvas
        const Graphic* graphic;
        const MeshRenderer* model;
    };
    std::vector<CanvasPart> canvasParts_; // this frame's, between collecting and drawing
    std::vector<PixelRect> opaqueAreas_;

    // Consecutive UI quads with the same texture and clip go to the GPU in one call.
    const GpuTexture* batchTexture_ = nullptr;
    std::optional<PixelRect> batchClip_;
    std::vector<SpriteVertex> batch_;
    Mat4 screenProjection_{1};
};

} // namespace ds
