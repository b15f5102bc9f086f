// libFuzzer target: material text. An accepted material has finite numbers only; a refused one
// says why. Textures are looked up by name and never found.
#include "platform/graphics/Material.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto noTextures = [](const std::string& reference, std::string& why) -> std::shared_ptr<ds::Texture> {
        why = "no texture " + reference;
        return nullptr;
    };
    const auto material =
        ds::parseMaterial(std::string_view(reinterpret_cast<const char*>(data), size), noTextures, error);
    if (!material) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const ds::Color& c = material->color;
    for (float v : {c.r, c.g, c.b, c.a, material->textureScale.x, material->textureScale.y,
                    material->textureOffset.x, material->textureOffset.y})
        if (!std::isfinite(v)) __builtin_trap();
    return 0;
}
