/*
 * Turns PNG data into textures and sprites, either from a file path or through loaders registered
 * with the asset library. Both routes decode to a bitmap that is moved into a shared Texture, and
 * a Sprite then holds that texture plus a rectangle in its pixels. Failures come back as a null
 * pointer, with the reason passed through the error string.
 */
#include "platform/image/Texture.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/image/Sprite.h"

#include <filesystem>

namespace ds {

std::shared_ptr<Texture> Texture::fromBitmap(Bitmap bitmap, std::string name) {
    auto t = std::make_shared<Texture>();
    t->bitmap = std::move(bitmap);
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& file, std::string& error) {
    auto bitmap = loadPngFile(file, &error);
    if (!bitmap) return nullptr;
    return fromBitmap(std::move(*bitmap), std::filesystem::path(file).stem().string());
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->name = name.empty() && texture ? texture->name : std::move(name);
    s->path = texture ? texture->path : std::string();
    // Moved last, because the size, name and path above are still read through this pointer.
    s->texture = std::move(texture);
    return s;
}

std::pair<Vec2, Vec2> Sprite::uvRect() const {
    // Without a usable size the division below would be by zero, so the full 0..1 range is
    // returned.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {Vec2(0), Vec2(1)};
    const Vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // A 200x100 texture with rect {50, 0, 100, 100} gives (0.25, 0) and (0.75, 1).
    return {rect.min() / size, rect.max() / size};
}

} // namespace ds

namespace ds {

void registerImageLoaders(AssetLibrary& library) {
    // Both loaders capture the library by reference, so they may run only while it exists.
    library.addLoader(Texture::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        std::vector<std::uint8_t> bytes;
        if (std::string why = library.readFile(reference, bytes); !why.empty()) {
            error = "IMAGE: " + why;
            return nullptr;
        }
        auto bitmap = decodePng(bytes, &error);
        if (!bitmap) return nullptr;
        return Texture::fromBitmap(std::move(*bitmap));
    });
    // a sprite shares the texture loaded from the same file
    library.addLoader(Sprite::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        auto texture = library.load<Texture>(reference, &error);
        if (!texture) return nullptr;
        return Sprite::fromTexture(texture);
    });
}

} // namespace ds
