#pragma once
// A picture the renderer can draw, decoded from a PNG. Shared by every sprite and material using it.
#include "platform/core/Asset.h"
#include "platform/image/Bitmap.h"

#include <memory>
#include <string>

namespace ds {

class AssetLibrary;

class Texture : public Asset {
public:
    static constexpr const char* kAssetType = "Texture";
    const char* assetType() const override { return kAssetType; }

    Bitmap bitmap;
    int width() const { return bitmap.width; }
    int height() const { return bitmap.height; }

    static std::shared_ptr<Texture> fromBitmap(Bitmap bitmap, std::string name = {});
    // Null with error set when the file is missing or not a PNG.
    static std::shared_ptr<Texture> loadPng(const std::string& file, std::string& error);
};

// Loaders of "Texture" and "Sprite" assets from PNG files under the assets folder.
void registerImageLoaders(AssetLibrary& library);

} // namespace ds
