#include "platform/image/Bitmap.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace ds {
namespace {

// Encodes with libpng directly so the decoder is checked against an independent writer.
std::vector<std::uint8_t> encode(int w, int h, png_uint_32 format, const std::vector<std::uint8_t>& pixels) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST(Bitmap, DecodesRgbaAndGreyPngsIntoRgbaRowsFromTheTop) {
    // 2x2: red, green / blue, half-transparent white
    const auto rgba = encode(2, 2, PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    std::string error;
    auto img = decodePng(rgba, &error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->height, 2);
    EXPECT_EQ(img->pixel(1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(img->pixel(0, 1), (Color{0, 0, 1, 1}));
    EXPECT_NEAR(img->pixel(1, 1).a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(img->pixel(2, 0), (Color{0, 0, 0, 0})) << "outside reads transparent";

    const auto grey = encode(3, 1, PNG_FORMAT_GRAY, {0, 100, 255});
    auto g = decodePng(grey, &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->pixels.size(), 3u * 4u);
    EXPECT_NEAR(g->pixel(1, 0).g, 100 / 255.0f, 1e-6f);
    EXPECT_EQ(g->pixel(1, 0).a, 1.0f);
}

TEST(Bitmap, RejectsDataThatIsNotAWholePng) {
    const auto good = encode(4, 4, PNG_FORMAT_RGB, std::vector<std::uint8_t>(4 * 4 * 3, 7));
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodePng(c.bytes, &error)) << c.what;
        EXPECT_EQ(error.rfind("IMAGE: ", 0), 0u) << c.what << ": " << error;
    }
}

TEST(Bitmap, TextureAndSpriteFromAFileAreNamedAfterIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("ds-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "deur_wit.png";
    const auto bytes = encode(8, 4, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(8 * 4 * 4, 200));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

    std::string error;
    auto texture = Texture::loadPng(file.string(), error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->name, "deur_wit");
    auto sprite = Sprite::fromTexture(texture);
    EXPECT_EQ(sprite->name, "deur_wit");
    EXPECT_EQ(sprite->size(), Vec2(8, 4));
    EXPECT_EQ(sprite->uvRect(), std::make_pair(Vec2(0), Vec2(1)));

    EXPECT_FALSE(Texture::loadPng((dir / "missing.png").string(), error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ds
