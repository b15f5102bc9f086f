/*
 * Keeps one engine scene with a light, a model and a camera, and reuses it for each picture.
 * start() sets it up once; render() then swaps in the mesh and materials, places the camera by the
 * mesh's bounds, steps the engine one frame and copies the pixels out. The scene's objects are
 * held as plain pointers, so they are usable only while the engine lives.
 */
#include "ThumbnailRenderer.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/camera/Camera.h"
#include "platform/capture/PngEncoder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>

namespace ds::content {

namespace {

constexpr float kFieldOfView = 20; // narrow: little perspective, as a product photo
// These turn the camera, not the model, so the light meets the model at the same angle whatever
// the view.
constexpr float kYaw = -18, kPitch = 6;

// The light of templates/DoorLight.json; false (logged) when it cannot be read.
bool readDoorLight(Light& light) {
    std::vector<uint8_t> bytes;
    std::string error = AssetLibrary::global().readFile("templates/DoorLight.json", bytes);
    try {
        if (error.empty()) {
            // The last two arguments make a syntax error throw, to be logged below, and allow
            // comments in the file.
            const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, true, true);
            const auto angles = doc.at("transform").at("rotation").get<std::array<float, 3>>();
            const nlohmann::json& fields = doc.at("components").at(0);
            const auto ambient = fields.at("ambient").get<std::array<float, 4>>();
            light.transform().setLocalRotation(euler({angles[0], angles[1], angles[2]}));
            light.intensity = fields.at("intensity").get<float>();
            light.ambient = {ambient[0], ambient[1], ambient[2], ambient[3]};
            return true;
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    std::fprintf(stderr, "doorsight-content: templates/DoorLight.json: %s\n", error.c_str());
    return false;
}

} // namespace

ThumbnailRenderer::ThumbnailRenderer() : engine_(std::make_unique<Engine>()) {}
// Defined where Engine, Input and Graphics are complete types, as unique_ptr needs to delete them.
// Members go in reverse order, so graphics_ and input_ end before the engine they were made with.
ThumbnailRenderer::~ThumbnailRenderer() = default;

std::unique_ptr<ThumbnailRenderer> ThumbnailRenderer::start() {
    std::unique_ptr<ThumbnailRenderer> r(new ThumbnailRenderer());
    auto source = std::make_unique<ScriptedInputSource>();
    // Taken before the move empties source; render() sets the screen size through it.
    r->source_ = source.get();
    r->input_ = std::make_unique<Input>(*r->engine_, std::move(source));
    r->graphics_ = Graphics::start(*r->engine_, {});
    if (!r->graphics_) return nullptr;
    Scene& scene = r->engine_->scene();
    // the room's door light, so a tile shows the door as the room does
    if (!readDoorLight(*scene.createObject("Light")->addComponent<Light>())) return nullptr;
    r->model_ = scene.createObject("Model")->addComponent<MeshRenderer>();
    r->camera_ = scene.createObject("Camera")->addComponent<Camera>();
    r->camera_->fieldOfView = kFieldOfView;
    r->camera_->clearFlags = CameraClearFlags::SolidColor;
    r->camera_->backgroundColor = {0, 0, 0, 0};
    return r;
}

Bitmap ThumbnailRenderer::render(const Model& model, int width, int height, std::string& error) {
    source_->state.screenWidth = width;
    source_->state.screenHeight = height;
    // Gathered apart from model_, so a material that fails to load leaves the previous model in
    // place.
    std::vector<std::shared_ptr<Material>> materials;
    for (const std::string& reference : model.materials) {
        auto material = AssetLibrary::global().load<Material>(reference, &error);
        if (!material) {
            error = reference + ": " + error;
            return {};
        }
        materials.push_back(material);
    }
    model_->mesh = model.mesh;
    model_->materials = std::move(materials);

    // far enough back that the box around the model fits both ways, with a margin
    const Bounds b = model.mesh->bounds();
    const float tanHalf = std::tan(glm::radians(kFieldOfView / 2));
    const float aspect = float(width) / float(height);
    // Half the height over the tangent of half the view angle is the distance at which the height
    // just fills the picture; the width's tangent is scaled by the aspect. A box of 0.93 x 2.115 x
    // 0.04 m in a square picture gives max(5.997, 2.637), and a distance of 5.997 * 1.12 + 0.02 +
    // 0.173, about 6.91 m.
    const float fit = std::max(b.extents.y / tanHalf, b.extents.x / (tanHalf * aspect));
    const float distance = fit * 1.12f + b.extents.z + glm::length(b.extents) * 0.15f;
    const Quat rotation = euler({kPitch, kYaw, 0});
    // a tight depth range: the leaf's two faces are 4 cm apart at several metres
    const float radius = glm::length(b.extents);
    // No point of the box is farther than radius from its centre, so twice that encloses it: about
    // 4.60 to 9.22 m for the box above. The floor of 0.01 keeps the near plane in front of the
    // camera.
    camera_->nearClipPlane = std::max(0.01f, distance - 2 * radius);
    camera_->farClipPlane = distance + 2 * radius;
    camera_->transform().setLocalRotation(rotation);
    // Backing away from the centre along the view direction keeps the model in the middle of the
    // picture.
    camera_->transform().setLocalPosition(b.center - forwardAxis(rotation) * distance);

    engine_->step();
    FramePixels frame = graphics_->renderer().readFrame();
    Bitmap picture(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(frame.rowFromTop(y), size_t(frame.width) * 4, picture.pixels.data() + size_t(y) * frame.width * 4);
    return picture;
}

std::vector<uint8_t> encodeThumbnail(const Bitmap& picture) {
    return encodePng({picture.pixels.data(), picture.width, picture.height, picture.width * 4, 4}, true);
}

} // namespace ds::content
