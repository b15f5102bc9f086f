/*
 * Encodes generated pictures as PNG, decodes the bytes into a bitmap and counts the pixels that
 * differ from the source. Two generators with a fixed seed supply data of different character, and
 * a table varies size, channel count, alpha and row direction. A second test passes unusable
 * sources and expects no bytes back.
 */
#include "platform/capture/PngEncoder.h"

#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <random>

namespace ds {
namespace {

// Every third row, starting with row 0, is noise. In the others the value grows by 31 every 97
// bytes, modulo 256: byte 200 in such a row holds 200 / 97 = 2, times 31, which is 62.
std::vector<uint8_t> noisePicture(int w, int h, int channels, unsigned seed) {
    std::vector<uint8_t> pixels(size_t(w) * h * channels);
    std::mt19937 random(seed);
    for (size_t i = 0; i < pixels.size(); ++i)
        // flat stripes with noise in part of them, so runs and literals both occur
        pixels[i] = (i / (w * channels)) % 3 == 0 ? uint8_t(random()) : uint8_t((i / 97) * 31);
    return pixels;
}

// Columns of noise that repeat from row to row with a small drift: rows filter best against the
// row above, so the encoder's filter choice changes within the picture.
std::vector<uint8_t> driftPicture(int w, int h, int channels, unsigned seed) {
    std::vector<uint8_t> pixels(size_t(w) * h * channels);
    std::mt19937 random(seed);
    const size_t row = size_t(w) * channels;
    for (size_t i = 0; i < row; ++i) pixels[i] = uint8_t(random());
    // Only odd rows add 1, so a column that starts at 10 goes on 11, 11, 12, 12; 255 wraps to 0.
    for (size_t i = row; i < pixels.size(); ++i) pixels[i] = uint8_t(pixels[i - row] + (i / row) % 2);
    return pixels;
}

TEST(PngEncoderTest, RoundTripsThroughAnIndependentDecoder) {
    struct Case {
        const char* name;
        int width, height, channels;
        bool keepAlpha;
        bool bottomUp;
        bool drift = false;
    };
    const Case cases[] = {
        {"rgba kept", 37, 23, 4, true, false},
        {"rgba as opaque rgb", 64, 9, 4, false, false},
        {"rgb source", 5, 40, 3, false, false},
        {"bottom-up rows", 31, 17, 4, true, true},
        {"one pixel", 1, 1, 4, true, false},
        {"wider than a chunk of output", 1200, 400, 4, true, false},
        {"rows like the row above", 90, 60, 4, false, true, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels = c.drift ? driftPicture(c.width, c.height, c.channels, 7)
                                              : noisePicture(c.width, c.height, c.channels, 7);
        const ptrdiff_t rowBytes = ptrdiff_t(c.width) * c.channels;
        PngSource source{pixels.data(), c.width, c.height, rowBytes, c.channels};
        // A bottom-up source starts at the last row in memory and walks back with a negative
        // stride, so the buffer's last row is the top of the picture.
        if (c.bottomUp) source = {pixels.data() + rowBytes * (c.height - 1), c.width, c.height, -rowBytes, c.channels};
        std::optional<Bitmap> d = decodePng(encodePng(source, c.keepAlpha));
        ASSERT_TRUE(d) << c.name;
        ASSERT_EQ(d->width, c.width) << c.name;
        ASSERT_EQ(d->height, c.height) << c.name;
        // Counted and checked once, so a broken picture gives one failure and not one for each
        // pixel.
        int mismatches = 0;
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* src = source.firstRow + source.stride * y;
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* got = &d->pixels[(size_t(y) * c.width + x) * 4];
                const uint8_t* want = src + x * c.channels;
                // Alpha comes through only if the source has it and it was asked for; otherwise
                // the result must be opaque.
                int alpha = c.keepAlpha && c.channels == 4 ? want[3] : 255;
                mismatches += got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != alpha;
            }
        }
        EXPECT_EQ(mismatches, 0) << c.name;
    }
}

TEST(PngEncoderTest, UnusableSourcesGiveNoBytes) {
    uint8_t pixel[4] = {};
    // Each row breaks one thing: no pixels, zero width, negative height, and two channels with a
    // stride that fits them.
    const PngSource cases[] = {
        {nullptr, 1, 1, 4, 4},
        {pixel, 0, 1, 4, 4},
        {pixel, 1, -1, 4, 4},
        {pixel, 1, 1, 2, 2},
    };
    for (const PngSource& s : cases) EXPECT_TRUE(encodePng(s, true).empty());
}

} // namespace
} // namespace ds
