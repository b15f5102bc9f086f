#include "platform/render/FrameRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/GlContext.h"

namespace ds {

FrameRenderer::FrameRenderer(Engine& engine, Renderer& renderer, GlContext* window)
    : engine_(engine), renderer_(renderer), window_(window), glyphs_(renderer) {
    hookId_ = engine_.addHook(FramePhase::Render, [this] { renderFrame(); });
}

FrameRenderer::~FrameRenderer() { engine_.removeHook(hookId_); }

void FrameRenderer::renderFrame() {
    glyphs_.trim();
    const Input& input = Input::current();
    renderer_.beginFrame(input.screenWidth(), input.screenHeight());
    renderer_.clear(true, true, {0, 0, 0, 1});
    for (Camera* camera : Camera::allCameras()) drawCamera(*camera);
    renderer_.endFrame();
    ++framesDrawn_;
    if (window_ && window_->hasWindow()) {
        renderer_.blitToWindow(window_->drawableWidth(), window_->drawableHeight());
        window_->present();
    }
}

void FrameRenderer::drawCamera(Camera& camera) {
    renderer_.setViewport({0, 0, renderer_.frameWidth(), renderer_.frameHeight()});
    renderer_.setClip(std::nullopt);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: renderer_.clear(true, true, camera.backgroundColor); break;
    case CameraClearFlags::Depth: renderer_.clear(false, true, camera.backgroundColor); break;
    case CameraClearFlags::Nothing: break;
    }
    const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    if (const auto* room = camera.getComponent<RoomBackground>(); room && room->isActiveAndEnabled()) {
        drawRoom(room->shape(), viewProjection);
        // The room is the camera's picture of the world, not geometry: what follows draws over it.
        renderer_.clear(false, true, {});
    }
}

void FrameRenderer::drawRoom(const RoomShape& shape, const Mat4& viewProjection) {
    if (!room_ || !(room_->shape == shape)) {
        room_ = std::make_unique<RoomMeshes>(RoomMeshes{shape, renderer_.createMesh(roomFloorMesh(shape)),
                                                        renderer_.createMesh(roomWallsMesh(shape)),
                                                        renderer_.createMesh(roomSkirtingMesh(shape)),
                                                        renderer_.createMesh(roomCeilingMesh(shape))});
    }
    if (!floorTexture_) {
        const std::vector<uint8_t> boards = floorBoardPixels();
        floorTexture_ = renderer_.createTexture(kFloorTexturePixels, kFloorTexturePixels, boards.data(),
                                                TextureFilter::Smooth, TextureWrap::Repeat);
    }
    // The room's own light, as the real room would have it: from above, a little ahead.
    Lighting light;
    light.direction = {0.35f, -1.0f, 0.55f};
    light.lightColor = {0.55f, 0.55f, 0.52f, 1};
    light.ambient = {0.5f, 0.5f, 0.5f, 1};
    const Mat4 identity(1);
    if (room_->floor)
        renderer_.drawMesh(*room_->floor, identity, viewProjection, {shape.floorColor, floorTexture_.get()}, light);
    if (room_->walls) renderer_.drawMesh(*room_->walls, identity, viewProjection, {shape.wallColor}, light);
    const Color trim{shape.wallColor.r * 0.8f, shape.wallColor.g * 0.8f, shape.wallColor.b * 0.8f, 1};
    if (room_->skirting) renderer_.drawMesh(*room_->skirting, identity, viewProjection, {trim}, light);
    if (room_->ceiling) renderer_.drawMesh(*room_->ceiling, identity, viewProjection, {shape.ceilingColor}, light);
}

} // namespace ds
