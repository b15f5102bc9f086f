#include "platform/render/FrameRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/image/Texture.h"
#include "platform/input/Input.h"
#include "platform/render/GlContext.h"
#include "platform/render/OpaqueCover.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SlideIn.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace ds {

FrameRenderer::FrameRenderer(Engine& engine, Renderer& renderer, GlContext* window)
    : engine_(engine), renderer_(renderer), window_(window), glyphs_(renderer) {
    if (renderer_.rastersOnCpu()) movingViewScale_ = 0.5f;
    hookId_ = engine_.addHook(FramePhase::Render, [this] { renderFrame(); });
}

FrameRenderer::~FrameRenderer() { engine_.removeHook(hookId_); }

bool FrameRenderer::viewMoving(const std::vector<Camera*>& cameras) {
    std::vector<Mat4> views;
    views.reserve(cameras.size());
    for (const Camera* camera : cameras) views.push_back(camera->projectionMatrix() * camera->worldToCameraMatrix());
    // a screen that changed its size (turned, resized) is not the phone moving: its first picture is sharp
    const std::pair<int, int> size{frame_.width(), frame_.height()};
    const bool resized = size != lastViewSize_;
    const bool moved = !resized && !lastViews_.empty() && views != lastViews_;
    lastViews_ = std::move(views);
    lastViewSize_ = size;
    stillFrames_ = moved ? 0 : resized ? kSharpAfterStillFrames : std::min(stillFrames_ + 1, kSharpAfterStillFrames);
    return stillFrames_ < kSharpAfterStillFrames;
}

void FrameRenderer::renderFrame(bool sharp) {
    glyphs_.trim();
    const Input& input = Input::current();
    const uint64_t changesBefore = renderer_.changeCount();
    std::swap(frame_, lastFrame_);
    frame_.begin(std::max(input.screenWidth(), 1), std::max(input.screenHeight(), 1));
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Black where no camera paints; skipped when the first camera clears the whole frame anyway.
    const bool firstClears = !cameras.empty() && cameras.front()->clearFlags != CameraClearFlags::Depth &&
                             cameras.front()->clearFlags != CameraClearFlags::Nothing;
    if (!firstClears) frame_.clear(true, true, {0, 0, 0, 1});
    collectCanvasParts();
    cameraArea_ = uncoveredByOpaqueUi(frame_.width(), frame_.height());
    const ScreenCapture* capture = ScreenCapture::current();
    sharp = sharp || (capture && capture->hasRequests());
    // what the view has moved past need not be sharp: the next frame paints over it
    // the smaller copy and its stretch cost passes of their own: worth it where the view is most of
    // the screen (the room), not beside a sheet
    const bool viewLarge = 2 * int64_t(cameraArea_.width) * cameraArea_.height >= int64_t(frame_.width()) * frame_.height();
    reduced_ = viewMoving(cameras) && !sharp && movingViewScale_ < 1 && viewLarge;
    if (reduced_) frame_.beginReducedView(cameraArea_, movingViewScale_);
    for (Camera* camera : cameras) drawCamera(*camera, camera == cameras.front(), cameraArea_);
    if (reduced_) frame_.endReducedView();
    drawCanvases();
    // The same calls on the same GPU state would paint the same picture: the last one still stands.
    const bool gpuAsLeft = drawnOnce_ && renderer_.changeCount() == changesBefore && changesBefore == changesAfterDraw_;
    const bool draws = !gpuAsLeft || frame_ != lastFrame_;
    if (draws) {
        // A background seen twice in a row is kept, then copied instead of drawn while it lasts.
        using Background = FrameCommands::Background;
        const Background background = !frame_.sameBackground(lastFrame_) ? Background::Draw
                                      : backgroundKept_                  ? Background::Restore
                                                                         : Background::Keep;
        // Where the calls are those of the last frame, its picture stands.
        std::optional<PixelRect> redraw;
        // a reduced view is drawn whole: its filtered copy reads beyond any part of it
        if (gpuAsLeft && background != Background::Keep && !reduced_) redraw = frame_.changedArea(lastFrame_);
        // a background drawn anew makes the kept one useless: the next kept one is this or a later one
        if (background == Background::Draw && backgroundKept_) renderer_.dropBackground();
        backgroundKept_ = frame_.replay(renderer_, background, redraw);
        changesAfterDraw_ = renderer_.changeCount();
        drawnOnce_ = true;
        ++framesDrawn_;
    }
    pruneCaches();
    if (window_ && window_->hasWindow()) {
        // A still picture is not shown again: the window keeps it, and an idle page costs nothing.
        const std::pair<int, int> size{window_->drawableWidth(), window_->drawableHeight()};
        if (draws || size != presentedSize_) {
            renderer_.blitToWindow(size.first, size.second);
            window_->present();
            presentedSize_ = size;
            ++framesPresented_;
        }
    }
}

void FrameRenderer::drawCamera(Camera& camera, bool first, const PixelRect& uncovered) {
    frame_.setViewport({0, 0, frame_.width(), frame_.height()});
    frame_.setClip(std::nullopt);
    const auto* room = camera.getComponent<RoomBackground>();
    if (room && !room->isActiveAndEnabled()) room = nullptr;
    // From inside the room its surfaces cover every pixel (unless one is nearer than the near
    // plane's corners): a colour clear would only be painted over.
    const bool roomCovers = room && room->shape().contains(camera.transform().position(), 2 * camera.nearClipPlane);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: frame_.clear(!roomCovers, true, camera.backgroundColor); break;
    case CameraClearFlags::Depth: frame_.clear(false, true, camera.backgroundColor); break;
    case CameraClearFlags::Nothing: break;
    }
    // what opaque interface hides need not be rasterised; the clears stay whole (they are cheap)
    if (uncovered != PixelRect{0, 0, frame_.width(), frame_.height()}) frame_.setClip(uncovered);
    const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    if (room) {
        if (const std::shared_ptr<Texture> photo = room->shownPhoto()) drawRoomPhoto(photo);
        else drawRoom(room->shape(), viewProjection);
        // The depth is clear here for the first camera, and the room leaves it so. A reduced view
        // moves on every frame: nothing to keep.
        if (first && !reduced_) frame_.markBackground(roomGeneration_);
    }
    drawMeshes(camera, viewProjection);
}

void FrameRenderer::drawRoomPhoto(const std::shared_ptr<Texture>& photo) {
    const GpuTexture* texture = textureFor(photo, TextureWrap::Clamp);
    if (!texture) return;
    if (drawnPhoto_.lock() != photo) {
        drawnPhoto_ = photo;
        ++roomGeneration_; // the kept background is of the other room
    }
    const float w = float(frame_.width()), h = float(frame_.height());
    const auto [uvMin, uvMax] = coverUvRect(photo->width(), photo->height(), frame_.width(), frame_.height());
    const SpriteVertex quad[4] = {{Vec3(0, 0, 0), uvMin},
                                  {Vec3(0, h, 0), Vec2(uvMin.x, uvMax.y)},
                                  {Vec3(w, h, 0), uvMax},
                                  {Vec3(w, 0, 0), Vec2(uvMax.x, uvMin.y)}};
    frame_.drawSprites(glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f), texture, quad);
}

void FrameRenderer::drawRoom(const RoomShape& shape, const Mat4& viewProjection) {
    // One set of meshes is held, for the shape drawn last. Raising the generation makes the
    // recorded background differ from the last one, so a copy showing the old room is not
    // restored.
    if (!room_ || !(room_->shape == shape)) {
        ++roomGeneration_;
        room_ = std::make_unique<RoomMeshes>(RoomMeshes{shape, renderer_.createMesh(roomFloorMesh(shape)),
                                                        renderer_.createMesh(roomWallsMesh(shape)),
                                                        renderer_.createMesh(roomSkirtingMesh(shape)),
                                                        renderer_.createMesh(roomCeilingMesh(shape))});
    }
    // Made once and shared by all room shapes, so a new shape replaces the meshes but not the
    // boards.
    if (!floorTexture_) {
        ++roomGeneration_;
        const std::vector<uint8_t> boards = floorBoardPixels();
        floorTexture_ = renderer_.createTexture(kFloorTexturePixels, kFloorTexturePixels, boards.data(),
                                                TextureFilter::Smooth, TextureWrap::Repeat);
    }
    // The room's own light, as the real room would have it: from above, a little ahead.
    Lighting light;
    light.direction = {0.35f, -1.0f, 0.55f};
    light.lightColor = {0.55f, 0.55f, 0.52f, 1};
    light.ambient = {0.5f, 0.5f, 0.5f, 1};
    // The room is the camera's picture of the world, not geometry: it leaves the depth alone, so
    // what follows draws over it. Seen from inside, its surfaces do not overlap except the skirting
    // in front of the walls and the floor, which comes last.
    const Mat4 identity(1);
    // Records one part of the room; a part without a mesh is left out.
    auto draw = [&](const std::shared_ptr<GpuMesh>& mesh, Color color, const GpuTexture* texture) {
        if (!mesh) return;
        Surface surface{.color = color, .texture = texture};
        surface.depthTested = false;
        frame_.drawMesh(*mesh, identity, viewProjection, surface, light);
    };
    draw(room_->ceiling, shape.ceilingColor, nullptr);
    draw(room_->walls, shape.wallColor, nullptr);
    draw(room_->floor, shape.floorColor, floorTexture_.get());
    // The skirting is the wall colour at 80%: a channel of 0.5 becomes 0.4. The alpha is fixed at
    // 1.
    draw(room_->skirting, {shape.wallColor.r * 0.8f, shape.wallColor.g * 0.8f, shape.wallColor.b * 0.8f, 1}, nullptr);
}

// --- meshes -------------------------------------------------------------------------------------

const GpuTexture* FrameRenderer::textureFor(const std::shared_ptr<Texture>& texture, TextureWrap wrap) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    TextureEntry& e = textures_[{texture.get(), wrap}];
    if (e.source.expired() || e.source.lock() != texture) {
        const Bitmap& pixels = texture->bitmap();
        if (pixels.empty()) return nullptr; // logged by the texture; the entry is pruned unused
        e.source = texture;
        e.gpu = renderer_.createTexture(pixels.width, pixels.height, pixels.pixels.data(), TextureFilter::Smooth, wrap);
        texture->releasePixels(); // the GPU copy is the one drawn from
    }
    return e.gpu.get();
}

const FrameRenderer::GpuMeshEntry* FrameRenderer::meshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices().empty()) return nullptr;
    // Looked up by version, not by address, so a mesh whose version has changed gets a new entry;
    // pruneCaches drops the old one.
    auto it = meshes_.find(mesh->version());
    if (it != meshes_.end() && !it->second.source.expired()) return &it->second;
    GpuMeshEntry e;
    e.source = mesh;
    MeshData data;
    data.positions = mesh->vertices();
    data.normals = mesh->normals();
    data.uvs = mesh->uvs();
    for (size_t i = 0; i < mesh->submeshCount(); ++i) {
        const std::vector<uint32_t>& t = mesh->triangles(i);
        // All submeshes share one index buffer and are told apart by first index and count: 36 and
        // 12 indices are stored as {0, 36} and {36, 12}.
        e.submeshes.emplace_back(uint32_t(data.indices.size()), uint32_t(t.size()));
        data.indices.insert(data.indices.end(), t.begin(), t.end());
    }
    if (data.indices.empty()) return nullptr;
    e.gpu = renderer_.createMesh(data);
    // A failure is not cached, so the mesh is tried again at its next use.
    if (!e.gpu) return nullptr;
    // drawMeshes holds these pointers while further meshes are added, so meshes_ must be a
    // container that does not move its elements.
    return &(meshes_[mesh->version()] = std::move(e));
}

void FrameRenderer::drawMeshes(const Camera& camera, const Mat4& viewProjection) {
    Lighting lighting; // the renderer's own light when the scene has none
    const SceneLights lights = collectLights(engine_.scene());
    if (!lights.lights.empty()) {
        // A scene that has lights but no directional one is lit by ambient alone. Among several
        // directional lights the first in the list wins.
        lighting.hasLight = false;
        for (const Light* light : lights.lights)
            if (light->lightType == LightType::Directional) {
                lighting.hasLight = true;
                lighting.direction = light->direction();
                lighting.lightColor = light->radiance();
                lighting.intensity = 1;
                break;
            }
        lighting.ambient = lights.ambient;
    }

    // One submesh waiting to be drawn. Draws are collected before any is recorded, because the
    // transparent ones must be sorted across all objects.
    struct Draw {
        const GpuMeshEntry* mesh;
        Mat4 model;
        const Material* material;
        size_t submesh;
        float distance;
    };
    std::vector<Draw> opaque, transparent;
    const Vec3 eye = camera.transform().position();
    engine_.scene().forEachObject(
        [&](GameObject& go) {
            // Tests this object's own layer.
            if (!layerInMask(go.layer(), camera.cullingMask)) return;
            for (const auto& c : go.components()) {
                const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
                if (!r || !r->isVisible()) continue;
                const GpuMeshEntry* mesh = meshFor(r->mesh);
                if (!mesh) continue;
                const Mat4 model = r->localToWorld();
                // Measured to the centre of the object's bounds, so its submeshes share one
                // distance and the stable sort keeps them in their own order.
                const float distance = glm::length(r->worldBounds().center - eye);
                for (size_t i = 0; i < mesh->submeshes.size(); ++i)
                    if (const Material* m = r->material(i))
                        (m->transparent ? transparent : opaque).push_back({mesh, model, m, i, distance});
            }
        },
        false);
    // Blended surfaces last, the farthest first, so nearer ones blend over them.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    for (const std::vector<Draw>* list : {&opaque, &transparent})
        for (const Draw& d : *list) {
            const auto [first, count] = d.mesh->submeshes[d.submesh];
            // An empty submesh is skipped here, because a count of 0 is also drawMesh's default
            // argument.
            if (count) frame_.drawMesh(*d.mesh->gpu, d.model, viewProjection, surfaceOf(*d.material), lighting, first, count);
        }
}

Surface FrameRenderer::surfaceOf(const Material& material) {
    Surface surface;
    surface.color = material.color;
    // An opaque material ignores its alpha, so a leftover value below 1 cannot make it
    // see-through.
    if (!material.transparent) surface.color.a = 1;
    // May upload the texture while the frame is being recorded; renderFrame compares change counts
    // after recording for this reason.
    surface.texture = textureFor(material.mainTexture, TextureWrap::Repeat);
    surface.textureScale = material.textureScale;
    surface.textureOffset = material.textureOffset;
    surface.lit = !material.unlit;
    return surface;
}

// --- user interface ----------------------------------------------------------------------------

namespace {

// What scroll views leave visible of an object, moved with it where a slide moves both (a slide
// holds the scroll views of its sheet).
std::optional<PixelRect> movedClip(const Transform& object, Vec2 offset) {
    std::optional<Rect> clip = clipRectOf(object);
    if (clip) {
        clip->x += offset.x;
        clip->y += offset.y;
    }
    return pixelClip(clip);
}

} // namespace

void FrameRenderer::collectCanvasParts() {
    Canvas::refreshAll(); // the layout fits the screen as it is now, changed this frame or not
    canvasParts_.clear();
    for (Canvas* canvas : Canvas::rootCanvases()) {
        canvasParts_.push_back({nullptr, nullptr}); // a canvas of its own: its models' depth starts clear
        // in hierarchy order, so that a model in a tile lies over the tile and under what follows
        for (Component* part : canvas->gameObject().getComponentsInChildren<Component>(false)) {
            if (const auto* graphic = dynamic_cast<const Graphic*>(part)) {
                if (graphic->isActiveAndEnabled()) canvasParts_.push_back({graphic, nullptr});
            } else if (const auto* model = dynamic_cast<const MeshRenderer*>(part)) {
                if (model->isVisible()) canvasParts_.push_back({nullptr, model});
            }
        }
    }
}

PixelRect FrameRenderer::uncoveredByOpaqueUi(int width, int height) {
    opaqueAreas_.clear();
    for (const CanvasPart& part : canvasParts_)
        if (part.graphic)
            if (std::optional<PixelRect> area = opaqueArea(*part.graphic); area && !area->empty()) {
                // where it is drawn: a sliding sheet covers less on its way (its offset is whole pixels)
                const Vec2 offset = SlideIn::drawOffsetOf(part.graphic->transform());
                opaqueAreas_.push_back({area->x + int(offset.x), area->y + int(offset.y), area->width, area->height});
            }
    return uncoveredArea({0, 0, width, height}, opaqueAreas_);
}

void FrameRenderer::drawCanvases() {
    frame_.setViewport({0, 0, frame_.width(), frame_.height()});
    screenProjection_ = glm::ortho(0.0f, float(frame_.width()), 0.0f, float(frame_.height()), -1.0f, 1.0f);
    bool depthCleared = false;
    for (const CanvasPart& part : canvasParts_) {
        if (part.graphic) drawGraphic(*part.graphic);
        else if (part.model) drawCanvasMesh(*part.model, depthCleared);
        else depthCleared = false;
    }
    canvasParts_.clear(); // they may be gone by the next frame
    flushSprites();
    frame_.setClip(std::nullopt);
}

// A model shown in the interface (a hardware preview): its units are the canvas's pixels, nearer
// the viewer at lower z, lit by the renderer's own light.
void FrameRenderer::drawCanvasMesh(const MeshRenderer& model, bool& depthCleared) {
    const GpuMeshEntry* mesh = meshFor(model.mesh);
    if (!mesh) return;
    const Vec2 offset = SlideIn::drawOffsetOf(model.transform());
    const std::optional<PixelRect> clip = movedClip(model.transform(), offset);
    if (clip && clip->empty()) return;
    flushSprites();
    if (!depthCleared) {
        // the scene's depth says nothing about the interface's models
        frame_.setClip(std::nullopt);
        frame_.clear(false, true, Color{});
        depthCleared = true;
    }
    frame_.setClip(clip);
    constexpr float kDepth = 10000; // pixels in front of and behind the canvas
    const Mat4 projection = glm::orthoLH_NO(0.0f, float(frame_.width()), 0.0f, float(frame_.height()), -kDepth, kDepth);
    const Mat4 world = glm::translate(Mat4(1), Vec3(offset, 0)) * model.localToWorld();
    for (size_t i = 0; i < mesh->submeshes.size(); ++i) {
        const Material* material = model.material(i);
        const auto [first, count] = mesh->submeshes[i];
        if (material && count) frame_.drawMesh(*mesh->gpu, world, projection, surfaceOf(*material), Lighting{}, first, count);
    }
}


void FrameRenderer::drawGraphic(const Graphic& graphic) {
    if (graphic.color.a <= 0) return;
    const Vec2 offset = SlideIn::drawOffsetOf(graphic.transform());
    const std::optional<PixelRect> clip = movedClip(graphic.transform(), offset);
    if (clip && (clip->width == 0 || clip->height == 0)) return;
    const uint32_t color = packColor(graphic.color);
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        const GpuTexture* texture = nullptr;
        Vec2 uvMin(0), uvMax(1);
        if (image->sprite) {
            texture = textureFor(image->sprite->texture, TextureWrap::Clamp);
            std::tie(uvMin, uvMax) = image->sprite->uvRect();
        }
        std::array<Vec2, 4> corners = graphic.screenCorners();
        if (image->preserveAspect && image->sprite) {
            const Rect r = image->drawRect();
            corners = {r.min(), Vec2(r.x, r.y + r.height), r.max(), Vec2(r.x + r.width, r.y)};
        }
        for (Vec2& corner : corners) corner += offset;
        std::array<SpriteVertex, 4> quad{{{Vec3(corners[0], 0), uvMin, color},
                                          {Vec3(corners[1], 0), Vec2(uvMin.x, uvMax.y), color},
                                          {Vec3(corners[2], 0), uvMax, color},
                                          {Vec3(corners[3], 0), Vec2(uvMax.x, uvMin.y), color}}};
        if (const CornerRadii radii = image->screenRadii(); radii.any()) roundQuad(quad, radii);
        addSprites(texture, clip, quad);
    } else if (const auto* label = dynamic_cast<const Label*>(&graphic)) {
        if (!label->text.empty()) drawLabel(*label, color, clip, offset);
    }
}

void FrameRenderer::addSprites(const GpuTexture* texture, const std::optional<PixelRect>& clip,
                               std::span<const SpriteVertex> vertices) {
    // Flushes before the new texture and clip are stored, since flushSprites draws with the stored
    // ones. Only neighbours in drawing order are merged: ten images in a row with one texture and
    // clip give one call, but an image with another texture in their midst splits them in two,
    // with its own call between.
    if (texture != batchTexture_ || clip != batchClip_) flushSprites();
    batchTexture_ = texture;
    batchClip_ = clip;
    batch_.insert(batch_.end(), vertices.begin(), vertices.end());
}

void FrameRenderer::drawLabel(const Label& label, uint32_t color, const std::optional<PixelRect>& clip, Vec2 offset) {
    Font* font = label.resolvedFont();
    if (!font) return;
    const Rect box = label.screenRect();
    const TextStyle style = label.textStyle();

    CachedText& cached = texts_[&label];
    std::string key = font->file + '\n' + std::to_string(style.pixelSize) + '\n' + std::to_string(int(style.horizontal)) +
                      std::to_string(int(style.vertical)) + std::to_string(style.wrap) + std::to_string(style.ellipsis) + '\n' +
                      std::to_string(box.width) + 'x' + std::to_string(box.height) + '\n' + label.text;
    if (cached.key != key) {
        cached.layout = layoutText(*font, decodeUtf8(label.text), style, box.size());
        cached.key = std::move(key);
    }
    cached.used = true;

    std::vector<GlyphTextures::Batch> pages;
    glyphs_.appendQuads(*font, style.pixelSize, cached.layout, box.min() + offset, color, pages);
    for (const GlyphTextures::Batch& page : pages) addSprites(page.page, clip, page.vertices);
}

void FrameRenderer::flushSprites() {
    if (!batch_.empty()) {
        frame_.setClip(batchClip_);
        frame_.drawSprites(screenProjection_, batchTexture_, batch_);
        // Possible at once because drawSprites has copied the vertices into the recording.
        batch_.clear();
    }
    // Also reset when the batch was empty, so no texture pointer is carried over from one frame to
    // the next.
    batchTexture_ = nullptr;
    batchClip_.reset();
}

// Runs every frame, drawn or skipped, since recording has filled the caches and set the used flags
// either way.
void FrameRenderer::pruneCaches() {
    std::erase_if(textures_, [](const auto& e) { return e.second.source.expired(); });
    std::erase_if(meshes_, [](const auto& e) {
        const auto mesh = e.second.source.lock();
        return !mesh || mesh->version() != e.first; // gone, or its geometry changed since
    });
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A label not drawn in this frame loses its layout and is laid out again when it returns.
        // This also removes entries of destroyed labels, whose address is used only as a key.
        if (!it->second.used) {
            it = texts_.erase(it);
        } else {
            // Cleared for the next frame, in which drawLabel has to set it again.
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace ds
