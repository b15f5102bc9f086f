#pragma once
// Draws the live scene each frame at the engine's render phase: every enabled camera in depth
// order (its clear flags, the simulated room behind an AR camera, the mesh renderers of the layers
// in its culling mask, lit by one directional light and the ambient), then the UI canvases in
// draw order. In a window the frame is then shown scaled to fit.
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/RoomBackground.h"

#include <map>
#include <memory>

namespace ds {

class Camera;
class Engine;
class GlContext;

class FrameRenderer {
public:
    // window: the context to present into, or null when headless.
    FrameRenderer(Engine& engine, Renderer& renderer, GlContext* window);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void renderFrame(); // one frame of the current scene, at the screen's size
    long long framesDrawn() const { return framesDrawn_; }

    Renderer& renderer() { return renderer_; }
    GlyphAtlas& glyphs() { return glyphs_; }

private:
    void drawCamera(Camera& camera);
    void drawRoom(const RoomShape& room, const Mat4& viewProjection);

    struct RoomMeshes {
        RoomShape shape;
        std::shared_ptr<GpuMesh> floor, walls, skirting, ceiling;
    };

    Engine& engine_;
    Renderer& renderer_;
    GlContext* window_;
    int hookId_ = 0;
    long long framesDrawn_ = 0;
    GlyphAtlas glyphs_;
    std::unique_ptr<RoomMeshes> room_;
    std::shared_ptr<GpuTexture> floorTexture_;
};

} // namespace ds
