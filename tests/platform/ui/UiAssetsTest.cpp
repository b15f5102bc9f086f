/*
 * Loads sprites, textures and fonts through an AssetLibrary from a folder of real files. The
 * fixture's constructor builds that folder for each test, points the library at it and registers
 * the loaders; the destructor deletes it again. The tests then check which loads share an object,
 * what the error text says when a load fails, and how font measurements follow the pixel size.
 */
#include "platform/assets/AssetLibrary.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/font/Font.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ds {
namespace {

namespace fs = std::filesystem;

class UiAssets : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folders.
    UiAssets() : root(fs::temp_directory_path() / ("ds-ui-assets-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "sprites");
        fs::create_directories(root / "fonts");
        library.setRoot(root);
        registerImageLoaders(library);
        registerFontLoader(library);
        writePng(root / "sprites" / "Vesper_wit.png", 6, 3);
        std::ofstream(root / "sprites" / "broken.png") << "not a picture";
        fs::copy_file(fs::path(kSystemFontDir) / "DejaVuSans.ttf", root / "fonts" / "Body.ttf");
    }
    ~UiAssets() override { fs::remove_all(root); }

    // A void function of its own because ASSERT_TRUE returns on failure, which a constructor
    // cannot do. The picture is opaque white, 4 bytes a pixel (6x3 takes 72), and the row stride
    // of 0 lets libpng work it out from the width.
    static void writePng(const fs::path& file, int w, int h) {
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = static_cast<png_uint_32>(w);
        img.height = static_cast<png_uint_32>(h);
        img.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> pixels(static_cast<size_t>(w * h * 4), 255);
        ASSERT_TRUE(png_image_write_to_file(&img, file.c_str(), 0, pixels.data(), 0, nullptr));
    }

    fs::path root;
    AssetLibrary library;
};

TEST_F(UiAssets, SpritesShareTheTextureOfTheirFileAndTakeItsName) {
    std::string error;
    auto sprite = library.load<Sprite>("sprites/Vesper_wit.png", &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->name, "Vesper_wit");
    EXPECT_EQ(sprite->size(), Vec2(6, 3));
    EXPECT_EQ(sprite->texture, library.load<Texture>("sprites/Vesper_wit.png"));
    EXPECT_EQ(sprite, library.load<Sprite>("sprites/Vesper_wit.png")) << "loaded once";
}

TEST_F(UiAssets, BadReferencesReportWhy) {
    struct Case { const char* type; const char* reference; const char* mention; };
    // Each row fails for a different reason, and the message has to contain the third column. The
    // last row names a file that exists and is a good PNG, but is no font.
    const std::vector<Case> cases = {
        {"Sprite", "sprites/missing.png", "missing.png"},
        {"Sprite", "sprites/broken.png", "PNG"},
        {"Texture", "../outside.png", "assets folder"},
        {"Font", "fonts/missing.ttf", "missing.ttf"},
        {"Font", "NoSuchFont", "NoSuchFont"},
        {"Font", "sprites/Vesper_wit.png", "font"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(library.load(c.type, c.reference, &error)) << c.reference;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.reference << ": " << error;
    }
}

TEST_F(UiAssets, FontsByAssetPathOrSystemNameCarryTheirMetrics) {
    std::string error;
    auto body = library.load<Font>("fonts/Body.ttf", &error);
    ASSERT_TRUE(body) << error;
    // A bare name, without folder or extension, is looked up among the system's fonts.
    auto system = library.load<Font>("DejaVuSans", &error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(body->name, "Body");
    EXPECT_TRUE(fs::exists(system->file));
    const FontMetrics m = body->metrics(20);
    EXPECT_GT(m.ascender, 10);
    EXPECT_GT(m.descender, 0);
    // Rounding apart can put the sum one pixel over the line: 18.6 and 4.7 become 19 + 5 = 24,
    // while their sum 23.3 becomes 23.
    EXPECT_GE(m.lineHeight, m.ascender + m.descender - 1) << "each is rounded to whole pixels";
    // a proportional face, scaled by the pixel size
    EXPECT_GT(body->advance(U'W', 20), body->advance(U'i', 20));
    EXPECT_NEAR(body->advance(U'W', 40), 2 * body->advance(U'W', 20), 1.0f);
    EXPECT_EQ(body->metrics(0).lineHeight, 0) << "no size measures nothing";
}

} // namespace
} // namespace ds
