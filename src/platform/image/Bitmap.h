#pragma once
// Pixels in memory: 8-bit RGBA, rows from the top of the picture down, as PNG files store them.
#include "platform/math/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ds {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = {0, 0, 0, 0}); // negative sizes become 0
    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;       // y counts from the top row; transparent black outside
    void setPixel(int x, int y, Color c);  // ignored outside
};

// The picture at width x height (each from 1 to its own size), every pixel the average of the
// pixels it covers.
Bitmap scaledDown(const Bitmap& picture, int width, int height);

// Decodes a PNG of any colour type and depth into RGBA. On failure: none, with the reason in error.
std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The size a PNG's header gives, checked against the limits decodePng holds to, without decoding.
struct PngSize {
    int width = 0, height = 0;
};
std::optional<PngSize> readPngSize(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<Bitmap> loadPngFile(const std::string& path, std::string* error = nullptr);

} // namespace ds
