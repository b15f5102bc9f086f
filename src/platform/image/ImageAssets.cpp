/*
 * Holds pictures as textures that decode late, and sprites that cut a rectangle out of them. A
 * texture made from a PNG keeps the compressed bytes and knows its size from the header; the
 * pixels appear at the first request and can be dropped and decoded again. One made from a bitmap
 * has no such source and keeps its pixels. The loaders registered at the end give an asset library
 * both kinds.
 */
#include "platform/image/Texture.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/image/Sprite.h"

#include <filesystem>

namespace ds {

void Texture::decoded(Bitmap bitmap) {
    bitmap_ = std::move(bitmap);
    width_ = bitmap_.width;
    height_ = bitmap_.height;
    opaque_ = true;
    // Alpha is the fourth byte of a pixel, hence the start at 3; the scan stops at the first value
    // below 255.
    for (size_t i = 3; i < bitmap_.pixels.size() && opaque_; i += 4) opaque_ = bitmap_.pixels[i] == 255;
}

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap bitmap, std::string name) {
    auto t = std::make_shared<Texture>();
    t->decoded(std::move(bitmap));
    t->name = std::move(name);
    return t;
}

// Just the header is judged here, so damage in the pixel data shows up later, in bitmap().
std::shared_ptr<Texture> Texture::fromPng(std::vector<std::uint8_t> png, std::string& error) {
    const std::optional<PngSize> size = readPngSize(png, &error);
    if (!size) return nullptr;
    auto t = std::make_shared<Texture>();
    t->width_ = size->width;
    t->height_ = size->height;
    t->png_ = std::move(png);
    return t;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (std::string why = readAllBytes(file, bytes); !why.empty()) {
        error = "IMAGE: " + why;
        return nullptr;
    }
    auto t = fromPng(std::move(bytes), error);
    if (t) t->name = std::filesystem::path(file).stem().string();
    return t;
}

// Returns the member itself, so its contents go when releasePixels() runs. After a failed decode
// it stays empty, and the flag keeps later calls from decoding and logging again.
const Bitmap& Texture::bitmap() {
    if (!bitmap_.empty() || png_.empty() || decodeFailed_) return bitmap_;
    std::string error;
    if (std::optional<Bitmap> pixels = decodePng(png_, &error)) {
        decoded(std::move(*pixels));
    } else {
        decodeFailed_ = true;
        logError(error + " (" + (path.empty() ? name : path) + ")");
    }
    return bitmap_;
}

void Texture::releasePixels() {
    // Without PNG bytes the bitmap is the sole copy and must stay. Size and opacity remain known
    // after a release.
    if (!png_.empty()) bitmap_ = Bitmap();
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->path = texture ? texture->path : std::string();
    // Moved last, because the lines above still read the texture.
    s->texture = std::move(texture);
    return s;
}

// Divides pixels by the texture's size: in a 256x128 texture, (64, 32) to (128, 64) gives (0.25,
// 0.25) to (0.5, 0.5). Without a usable texture the whole unit square is returned, avoiding a
// division by zero.
std::pair<Vec2, Vec2> Sprite::uvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {Vec2(0), Vec2(1)};
    const Vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return {rect.min() / size, rect.max() / size};
}

} // namespace ds

namespace ds {

// Both loaders capture the library by reference, so they must not run after it is gone.
void registerImageLoaders(AssetLibrary& library) {
    library.addLoader(Texture::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        std::vector<std::uint8_t> bytes;
        if (std::string why = library.readFile(reference, bytes); !why.empty()) {
            error = "IMAGE: " + why;
            return nullptr;
        }
        return Texture::fromPng(std::move(bytes), error);
    });
    // a sprite shares the texture loaded from the same file
    library.addLoader(Sprite::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        auto texture = library.load<Texture>(reference, &error);
        if (!texture) return nullptr;
        return Sprite::fromTexture(texture);
    });
}

} // namespace ds
