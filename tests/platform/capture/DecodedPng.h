/*
 * Turns PNG bytes, or a file read whole into bytes, into RGBA pixels, with ok telling whether the
 * decoding worked and the pixels may be used.
 */
#pragma once
// Test helper: decodes PNG files with libpng, a reader independent of our encoder.
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ds::test {

struct DecodedPng {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top down

    // x and y must lie inside the picture; rows follow each other without padding.
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

inline DecodedPng decodePng(const std::vector<uint8_t>& bytes) {
    DecodedPng d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    // Set before the size is computed, because PNG_IMAGE_SIZE depends on the format; libpng
    // converts other colour types to these four channels.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

inline std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, which decodePng answers with ok left false.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline DecodedPng decodePngFile(const std::string& path) { return decodePng(readFileBytes(path)); }

} // namespace ds::test
