/*
 * Checks PNG decoding, textures that decode on demand, and scaling down. Valid input comes from
 * two libpng writers, and hostile or damaged input is built by hand with correct checksums or by
 * cutting a good file short. Decoding must give rows of four bytes per pixel from the top, or fail
 * with a message that begins with IMAGE. Textures add a second stage: the header is read at
 * creation and the pixels later, so a damaged body shows up only when the pixels are asked for.
 */
#include "platform/image/Bitmap.h"
#include "platform/core/Log.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace ds {
namespace {

// Encodes with libpng directly so the decoder is checked against an independent writer.
std::vector<std::uint8_t> encode(int w, int h, png_uint_32 format, const std::vector<std::uint8_t>& pixels) {
    // The zeroed struct with its version set is what libpng's simplified API requires. The caller
    // must supply width x height pixels in the given format, tightly packed, since nothing here
    // checks the length.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = format;
    png_alloc_size_t size = 0;
    // Without a buffer this call works out how many bytes are needed; the second call then writes
    // into a buffer of that size.
    EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr));
    // The second call stores the number of bytes really written in size, so the buffer is cut to
    // that.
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
    // Coordinates are x, then y from the top: (1, 0) is green in the first row, (0, 1) is blue in
    // the second.
    EXPECT_EQ(img->pixel(1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(img->pixel(0, 1), (Color{0, 0, 1, 1}));
    EXPECT_NEAR(img->pixel(1, 1).a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(img->pixel(2, 0), (Color{0, 0, 0, 0})) << "outside reads transparent";

    const auto grey = encode(3, 1, PNG_FORMAT_GRAY, {0, 100, 255});
    auto g = decodePng(grey, &error);
    ASSERT_TRUE(g) << error;
    // Grey is spread over red, green and blue with a full alpha, so three bytes become twelve.
    EXPECT_EQ(g->pixels.size(), 3u * 4u);
    EXPECT_NEAR(g->pixel(1, 0).g, 100 / 255.0f, 1e-6f);
    EXPECT_EQ(g->pixel(1, 0).a, 1.0f);
}

TEST(Bitmap, RejectsDataThatIsNotAWholePng) {
    const auto good = encode(4, 4, PNG_FORMAT_RGB, std::vector<std::uint8_t>(4 * 4 * 3, 7));
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    // The last row keeps the valid start of a real file and loses its second half, so it gets past
    // a check of the signature alone.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodePng(c.bytes, &error)) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind("IMAGE: ", 0), 0u) << c.what << ": " << error;
    }
}

// libpng's own writer, for the layouts the simplified writer does not make.
std::vector<std::uint8_t> encodeRows(int w, int h, int colorType, int depth, bool interlaced,
                                     const std::vector<std::vector<std::uint8_t>>& rows,
                                     const std::vector<png_color>& palette = {}) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The output vector travels as libpng's user pointer, and each block libpng produces is added
    // to its end.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette images need their colours set before writing; for other layouts the list stays empty
    // and this is skipped.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<png_bytep> pointers;
    // libpng wants non-const row pointers even for writing. Rows must be given already packed the
    // way PNG stores them, one per image line, and they have to stay alive until the write below
    // is done.
    for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(Bitmap, DecodesPaletteLowDepthDeepAndInterlacedLayouts) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
        std::vector<Color> firstRow; // expected, left to right
    };
    const std::vector<png_color> palette{{255, 0, 0}, {0, 0, 255}};
    // Nine pixels of three channels with two bytes each, high byte first, so the first two bytes
    // are the red of the first pixel.
    std::vector<std::vector<std::uint8_t>> rgb16(9, std::vector<std::uint8_t>(9 * 6, 0));
    rgb16[0][0] = 0xFF, rgb16[0][1] = 0xFF; // first pixel red, at 16 bits
    // Nine pixels a side go beyond the 8x8 block that Adam7 repeats. The first three pixels of the
    // top row arrive in passes 1, 6 and 4, so a pass that is misplaced shows up in the expected
    // row.
    std::vector<std::vector<std::uint8_t>> interlaced(9, std::vector<std::uint8_t>(9 * 4, 0));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) interlaced[y][x * 4 + 1] = interlaced[y][x * 4 + 3] = 255; // opaque green
    interlaced[0][4] = 255; // second pixel yellow
    // The palette row stores index 1 and then 0, so blue comes before red. The one-bit row uses
    // the top three bits, 1 0 1, for white, black, white.
    const Case cases[] = {
        {"palette", encodeRows(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{1, 0}}, palette),
         {{0, 0, 1, 1}, {1, 0, 0, 1}}},
        {"grey, one bit", encodeRows(3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0b10100000}}), {{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}}},
        {"rgb, 16 bits", encodeRows(9, 9, PNG_COLOR_TYPE_RGB, 16, false, rgb16), {{1, 0, 0, 1}, {0, 0, 0, 1}}},
        {"interlaced", encodeRows(9, 9, PNG_COLOR_TYPE_RGBA, 8, true, interlaced), {{0, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto img = decodePng(c.png, &error);
        ASSERT_TRUE(img) << error;
        for (size_t x = 0; x < c.firstRow.size(); ++x) EXPECT_EQ(img->pixel(static_cast<int>(x), 0), c.firstRow[x]) << x;
        if (std::string(c.name) == "interlaced") {
            EXPECT_EQ(img->pixel(8, 8), (Color{0, 1, 0, 1})) << "every pass lands";
        }
    }
}

// A PNG whose header states the size and whose image data is only what is given.
std::vector<std::uint8_t> forged(png_uint_32 w, png_uint_32 h, const std::vector<std::uint8_t>& idat) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends a chunk as PNG lays it out: length, type, data and checksum, with numbers written
    // high byte first. A length of 13 becomes 0 0 0 13.
    auto chunk = [&out](const char* type, const std::vector<std::uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(data.size() >> shift));
        // The checksum covers the type and the data but not the length, so its start is noted
        // after the length is written. With correct checksums a refusal must come from the stated
        // size or the image data.
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        const auto crc = static_cast<std::uint32_t>(::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
    };
    std::vector<std::uint8_t> ihdr;
    for (png_uint_32 v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
    // Completes the 13 header bytes, after four each for width and height.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
}

// Forged headers like these once reserved a gigabyte before a single row was read.
TEST(Bitmap, ForgedSizesAreRefusedOrFailAtTheFirstMissingRow) {
    // A row is one filter byte plus 4096 pixels of four bytes, 16385 bytes in all.
    std::vector<std::uint8_t> zeros(4096 * 4 + 1, 0); // one whole row of the claimed 4096x4096
    // compressBound gives the largest size the packed data can take; compress then replaces it
    // with the real size, to which the buffer is cut.
    uLongf packedSize = compressBound(static_cast<uLong>(zeros.size()));
    std::vector<std::uint8_t> packed(packedSize);
    ASSERT_EQ(::compress(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(zeros.size())), Z_OK);
    packed.resize(packedSize);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
        const char* error;
    };
    // 8192x4096 respects the side limit but has twice the allowed pixels, while 16384x16 has few
    // pixels and one side too long. 4096x4096 is exactly 16777216 pixels, so it passes the size
    // check and has to fail on the missing rows.
    const Case cases[] = {
        {"over the pixel limit", forged(8192, 4096, packed),
         "IMAGE: corrupt PNG: unsupported size 8192x4096 (at most 8192 a side and 16777216 pixels)"},
        {"over the side limit", forged(16384, 16, packed),
         "IMAGE: corrupt PNG: unsupported size 16384x16 (at most 8192 a side and 16777216 pixels)"},
        {"one row of many", forged(4096, 4096, packed), "IMAGE: corrupt PNG: "},
        {"no image data", forged(4096, 4096, {}), "IMAGE: corrupt PNG: "},
        // found by fuzzing: a zTXt chunk whose length says 1.2 GB, with no data behind it
        {"a text chunk claiming 1.2 GB",
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
          0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x08, 0x06, 0x00, 0x00, 0x00, 0xaa, 0x69, 0x71,
          0xde, 0x4a, 0x6c, 0x29, 0xc2, 0x7a, 0x54, 0x58, 0x74, 0x3d, 0x44, 0x41, 0x54, 0x78},
         "IMAGE: corrupt PNG: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decodePng(c.png, &error));
        // Compares the beginning alone, because the shorter expectations leave open what the
        // decoder says after the prefix.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(Bitmap, APngTextureIsDecodedWhenItsPixelsAreFirstAskedForAndAgainOnceReleased) {
    const auto png = encode(3, 2, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(3 * 2 * 4, 255));
    std::string error;
    auto texture = Texture::fromPng(png, error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3) << "the size comes from the header";
    EXPECT_EQ(texture->height(), 2);
    // Every pixel is opaque, but that is known only after decoding; until then the answer is the
    // cautious one.
    EXPECT_FALSE(texture->isOpaque()) << "not decoded yet";
    ASSERT_EQ(texture->bitmap().pixels.size(), 3u * 2 * 4);
    EXPECT_TRUE(texture->isOpaque());
    texture->releasePixels();
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->bitmap().pixel(2, 1), (Color{1, 1, 1, 1})) << "decoded again";

    auto made = Texture::fromBitmap(Bitmap(2, 2, {1, 0, 0, 0.5f}));
    made->releasePixels();
    // Released pixels can be restored only where PNG bytes are kept, so a texture made from a
    // bitmap has to hold on to its own.
    EXPECT_EQ(made->bitmap().width, 2) << "pixels with no file behind them stay";
    EXPECT_FALSE(made->isOpaque());

    // a header that reads well over data that does not: found when first drawn, logged once
    std::vector<std::uint8_t> cut(png.begin(), png.begin() + 40);
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes contain the full header and
    // only a scrap of what follows. Creation therefore succeeds.
    auto broken = Texture::fromPng(cut, error);
    ASSERT_TRUE(broken);
    // Set up after the texture is created, so it counts what the two requests for pixels log. The
    // second request must not report the failure again.
    LogCapture log;
    EXPECT_TRUE(broken->bitmap().empty());
    EXPECT_TRUE(broken->bitmap().empty());
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_NE(log.entries()[0].line().find("IMAGE: corrupt PNG"), std::string::npos) << log.entries()[0].line();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // These fail at creation, before pixels are asked for, since the signature and the header are
    // enough to refuse them. Eight bytes are the signature and nothing else.
    const Case refused[] = {
        {"no bytes", {}, "IMAGE: no data"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "IMAGE: not a PNG"},
        {"the signature alone", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "IMAGE: corrupt PNG: no header"},
        {"too large", forged(16384, 16, {}), "IMAGE: corrupt PNG: unsupported size 16384x16"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(Texture::fromPng(c.bytes, error)) << c.name;
        EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
    }
}

TEST(Bitmap, TextureAndSpriteFromAFileAreNamedAfterIt) {
    // The process id in the name keeps test runs at the same moment out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("ds-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "deur_wit.png";
    const auto bytes = encode(8, 4, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(8 * 4 * 4, 200));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // load below sees the complete file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

    std::string error;
    auto texture = Texture::loadPng(file.string(), error);
    ASSERT_TRUE(texture) << error;
    // The name is the file name without directory and extension, and the sprite takes it over from
    // the texture.
    EXPECT_EQ(texture->name, "deur_wit");
    auto sprite = Sprite::fromTexture(texture);
    EXPECT_EQ(sprite->name, "deur_wit");
    EXPECT_EQ(sprite->size(), Vec2(8, 4));
    // A sprite made from a whole texture covers it from corner (0, 0) to (1, 1).
    EXPECT_EQ(sprite->uvRect(), std::make_pair(Vec2(0), Vec2(1)));

    EXPECT_FALSE(Texture::loadPng((dir / "missing.png").string(), error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The sizes asked for are the sizes given (a texture's smaller levels need exactly half, rounded
// down), each pixel averaging the ones it covers; sizes beyond the picture's own are held to it.
TEST(BitmapTest, ScaledDownAveragesIntoTheSizeAskedFor) {
    // Black and white columns alternate, so two neighbouring columns average to 0.5, and so does
    // the whole picture with three of each.
    Bitmap columns(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) columns.setPixel(x, y, x % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    // Six columns become three, and five rows become two, which is half rounded down.
    const Bitmap half = scaledDown(columns, 3, 2);
    EXPECT_EQ(half.width, 3);
    EXPECT_EQ(half.height, 2);
    ASSERT_EQ(half.pixels.size(), 3u * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(half.pixel(x, y).r, 0.5f, 0.01f) << "a black and a white column";
    // Zero and negative sizes are raised to 1, leaving one pixel that averages the entire picture.
    const Bitmap dot = scaledDown(columns, 0, -3);
    EXPECT_EQ(dot.width, 1);
    EXPECT_EQ(dot.height, 1);
    EXPECT_NEAR(dot.pixel(0, 0).g, 0.5f, 0.01f);
    // Larger sizes are held to 6x5, and the bytes must come back unchanged, without any blending.
    const Bitmap same = scaledDown(columns, 10, 10);
    EXPECT_EQ(same.width, 6);
    EXPECT_EQ(same.height, 5);
    EXPECT_EQ(same.pixels, columns.pixels);
}

} // namespace
} // namespace ds
