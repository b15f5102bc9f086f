#pragma once
// Pixels read back from a drawn frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ds {

// A frame read back from the GPU: RGBA8, rows as the GPU stores them, the bottom row first
// (flipping is left to whoever needs it, off the frame loop).
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* rowFromTop(int y) const { return rgba.data() + size_t(height - 1 - y) * width * 4; }
    bool empty() const { return rgba.empty(); }
};

} // namespace ds
