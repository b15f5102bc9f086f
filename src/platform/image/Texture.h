#pragma once
// A picture the renderer can draw. Shared by every sprite and material using it. One read from a
// PNG keeps the file's bytes and decodes them only when the pixels are first asked for (usually
// when it is first drawn); once the renderer holds its own copy it lets the pixels go.
#include "platform/core/Asset.h"
#include "platform/image/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ds {

class AssetLibrary;

class Texture : public Asset {
public:
    static constexpr const char* kAssetType = "Texture";
    const char* assetType() const override { return kAssetType; }

    int width() const { return width_; } // known without decoding
    int height() const { return height_; }
    // The pixels, decoded on first use and again after releasePixels. Empty when the file does not
    // decode after all (its header read well): that is logged once, and the picture is not drawn.
    const Bitmap& bitmap();
    // Frees the decoded pixels if they can be decoded again; a texture made from pixels keeps them.
    void releasePixels();
    // Every pixel fully opaque; false until the pixels have been decoded once.
    bool isOpaque() const { return opaque_; }

    static std::shared_ptr<Texture> fromBitmap(Bitmap bitmap, std::string name = {});
    // Reads only the header: null with error set when the bytes are not a PNG of a usable size.
    static std::shared_ptr<Texture> fromPng(std::vector<std::uint8_t> png, std::string& error);
    // Null with error set when the file is missing or not a PNG.
    static std::shared_ptr<Texture> loadPng(const std::string& file, std::string& error);

private:
    void decoded(Bitmap bitmap);

    int width_ = 0, height_ = 0;
    Bitmap bitmap_;
    std::vector<std::uint8_t> png_; // empty for a texture made from pixels
    bool opaque_ = false;
    bool decodeFailed_ = false;
};

// Loaders of "Texture" and "Sprite" assets from PNG files under the assets folder.
void registerImageLoaders(AssetLibrary& library);

} // namespace ds
