#pragma once
// Surface look shared by every renderer that lists it: changing a material's colour shows on all
// of them at once.
#include "platform/core/Asset.h"
#include "platform/math/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ds {

class Texture;

class Material : public Asset {
public:
    static constexpr const char* kAssetType = "Material";
    const char* assetType() const override { return kAssetType; }

    Color color;                          // main colour; multiplies the texture
    std::shared_ptr<Texture> mainTexture; // none: the plain colour
    Vec2 textureScale{1, 1};              // repeats of the texture across the uvs
    Vec2 textureOffset{0, 0};
    bool transparent = false;             // blended by alpha, drawn after the opaque geometry
    bool unlit = false;                   // shown in its own colour, whatever the lights
};

using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& reference, std::string& error)>;

// A material from JSON (comments allowed):
//   { "color": [0.9, 0.9, 0.85] or [r, g, b, a] or "#E6E6D9" / "#E6E6D9FF",
//     "texture": "<texture reference>", "textureScale": [1, 1], "textureOffset": [0, 0],
//     "transparent": false, "unlit": false }
// Every key is optional. None, with error naming the JSON path, when the text is not such a
// material; textures come through loadTexture.
std::shared_ptr<Material> parseMaterial(std::string_view json, const TextureLoader& loadTexture, std::string& error);

} // namespace ds
