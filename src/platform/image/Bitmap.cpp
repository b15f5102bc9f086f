#include "platform/image/Bitmap.h"

#include "platform/core/FileSystem.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace ds {

namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = toByte(fill.r);
        pixels[i + 1] = toByte(fill.g);
        pixels[i + 2] = toByte(fill.b);
        pixels[i + 3] = toByte(fill.a);
    }
}

Color Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

void Bitmap::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[i] = toByte(c.r);
    pixels[i + 1] = toByte(c.g);
    pixels[i + 2] = toByte(c.b);
    pixels[i + 3] = toByte(c.a);
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Bitmap> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("IMAGE: no data");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return fail(std::string("IMAGE: not a readable PNG: ") + png.message);
    // guard the allocation against a forged header
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        return fail("IMAGE: unsupported size " + std::to_string(png.width) + "x" + std::to_string(png.height));
    }
    png.format = PNG_FORMAT_RGBA;
    Bitmap out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        return fail("IMAGE: corrupt PNG: " + why);
    }
    return out;
}

std::optional<Bitmap> loadPngFile(const std::string& path, std::string* error) {
    Bytes bytes;
    if (std::string why = readAllBytes(path, bytes); !why.empty()) {
        if (error) *error = "IMAGE: " + why;
        return std::nullopt;
    }
    return decodePng(bytes, error);
}

} // namespace ds
