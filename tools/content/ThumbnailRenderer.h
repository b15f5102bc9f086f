#pragma once
// Pictures of models for the catalogue's tiles, drawn by the engine's own renderer without a
// window: the model seen from the front and a little to the left, under the light of
// templates/DoorLight.json, on a transparent background.
#include "DoorModels.h"

#include "platform/image/Bitmap.h"

#include <memory>
#include <string>

namespace ds {
class Camera;
class Engine;
class MeshRenderer;
class Graphics;
class Input;
class ScriptedInputSource;
} // namespace ds

namespace ds::content {

class ThumbnailRenderer {
public:
    // Null when no GL ES context can be made here or the door light cannot be read.
    static std::unique_ptr<ThumbnailRenderer> start();
    ~ThumbnailRenderer();

    // Materials come through the global asset library; error names the one that does not load.
    Bitmap render(const Model& model, int width, int height, std::string& error);

private:
    ThumbnailRenderer();
    std::unique_ptr<Engine> engine_;
    ScriptedInputSource* source_ = nullptr;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Graphics> graphics_;
    MeshRenderer* model_ = nullptr;
    Camera* camera_ = nullptr;
};

std::vector<uint8_t> encodeThumbnail(const Bitmap& picture); // PNG with its transparency

} // namespace ds::content
