#pragma once
// A drawable area of a texture. A sprite loaded from a PNG covers the whole picture and is named
// after the file without its extension.
#include "platform/core/Asset.h"
#include "platform/image/Texture.h"
#include "platform/math/Rect.h"

#include <memory>
#include <string>

namespace ds {

class Sprite : public Asset {
public:
    static constexpr const char* kAssetType = "Sprite";
    const char* assetType() const override { return kAssetType; }

    std::shared_ptr<Texture> texture;
    Rect rect;                 // pixels of the texture, from its lower-left corner
    Vec2 pivot{0.5f, 0.5f};    // relative to rect
    float pixelsPerUnit = 100;

    Vec2 size() const { return rect.size(); }
    // The texture area as 0..1 coordinates from the lower-left: (min, max).
    std::pair<Vec2, Vec2> uvRect() const;

    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, std::string name = {});
};

} // namespace ds
