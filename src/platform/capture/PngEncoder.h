#pragma once
// A PNG encoder tuned for screenshots: 8-bit RGB or RGBA, one cheap filter for every row and zlib
// at its fastest settings, so a full-HD frame encodes in a few tens of milliseconds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ds {

struct PngSource {
    const uint8_t* firstRow = nullptr; // the top row of the picture
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;              // bytes from one row to the next one down; negative for bottom-up data
    int channels = 4;                  // 3 (RGB) or 4 (RGBA) bytes per source pixel
};

// Encodes source into PNG bytes; keepAlpha false drops the alpha channel (an opaque screen).
// Returns empty bytes for an unusable source.
std::vector<uint8_t> encodePng(const PngSource& source, bool keepAlpha);

} // namespace ds
