/*
 * Builds JPEG and PNG files in memory, some deliberately damaged, and checks what decodePhoto
 * makes of them: upright, no larger than the side asked for, or refused with a message. The
 * pictures have a different colour in each quadrant, so one or two sampled pixels reveal a wrong
 * turn, mirror or scale. JPEGs come straight from libjpeg, while PNGs are patched after encoding,
 * which means their chunk checksums must be recomputed for the intended fault or tag to be what
 * the decoder meets.
 */
#include "platform/image/Photo.h"
#include "platform/image/ExifOrientation.h"
#include "platform/image/JpegDecoder.h"
#include "platform/capture/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <jpeglib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace ds {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Four quadrants in four colours, so that every turn and mirror puts a different one top-left.
Bitmap quadrants(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves: at 64 x 32 the right side starts at x = 32 and the bottom at y = 16.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            b.setPixel(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
        }
    return b;
}

// EXIF data holding only an orientation, in either byte order.
Bytes exifOrientation(int orientation, bool bigEndian) {
    // Only the low 8 bits survive the cast, so 0x0112 becomes 01 12 in big-endian and 12 01 in
    // little-endian.
    auto u16 = [&](Bytes& b, int v) {
        b.push_back(std::uint8_t(bigEndian ? v >> 8 : v));
        b.push_back(std::uint8_t(bigEndian ? v : v >> 8));
    };
    auto u32 = [&](Bytes& b, std::uint32_t v) {
        if (bigEndian) { u16(b, int(v >> 16)); u16(b, int(v & 0xFFFF)); }
        else { u16(b, int(v & 0xFFFF)); u16(b, int(v >> 16)); }
    };
    // The two letters announce the byte order that all later numbers must follow.
    Bytes tiff = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    u16(tiff, 42);
    // Offset of the first directory, counted from the start of the TIFF data: 2 bytes of letters,
    // 2 for the 42 and 4 for this offset make 8.
    u32(tiff, 8);
    u16(tiff, 2); // two entries: another tag first, which must be passed over
    // An entry takes 12 bytes: tag, type, count and a 4-byte value field. This text is exactly 4
    // bytes with its closing zero, so it sits in the field itself rather than at an offset.
    u16(tiff, 0x010F); u16(tiff, 2); u32(tiff, 4); tiff.insert(tiff.end(), {'A', 'B', 'C', 0});
    // Type 3 is a 16-bit number. It fills the first half of the value field in either byte order,
    // and the zero after it pads the field to 4 bytes.
    u16(tiff, 0x0112); u16(tiff, 3); u32(tiff, 1); u16(tiff, orientation); u16(tiff, 0);
    // The offset of the next directory; zero ends the chain.
    u32(tiff, 0);
    return tiff;
}

// Compresses RGBA pixels to a JPEG in memory, adding an EXIF segment if one is given. The calls
// follow libjpeg's fixed order: settings, start, markers, rows, finish. JPEG has no alpha, so that
// channel is lost.
Bytes encodeJpeg(const Bitmap& picture, const Bytes& exif = {}, bool progressive = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the whole process on a fatal error, so no call below needs its
    // result checked.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null pointer libjpeg allocates the buffer itself and enlarges it as needed; the
    // caller has to free it.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // Derives its defaults from the input colour space, so that must be set first; the quality and
    // progressive settings then change those defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!exif.empty()) {
        // EXIF in a JPEG lives in an APP1 segment whose data opens with these six bytes, the TIFF
        // data following. The marker must be written after the start and before the first row.
        Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
        app1.insert(app1.end(), exif.begin(), exif.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    }
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines moves next_scanline on, which is what ends this loop. It takes a
        // non-const pointer but only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(picture.pixels.data() + size_t(info.next_scanline) * picture.width * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress has flushed the last bytes;
    // copy first, then free.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

Bytes encodePicture(const Bitmap& picture) { return encodePng({picture.pixels.data(), picture.width, picture.height, picture.width * 4, 4}, true); }

// Overwrites 4 bytes in place, highest first, with shifts of 24, 16, 8 and 0. The vector must
// already reach at + 4.
void putBigEndian32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

// A PNG chunk, its checksum right.
Bytes pngChunk(const char* type, const Bytes& data) {
    // 4 bytes each for length, type and checksum, around the data.
    Bytes chunk(12 + data.size());
    putBigEndian32(chunk, 0, std::uint32_t(data.size()));
    std::memcpy(chunk.data() + 4, type, 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    // The checksum covers type and data but not the length, so it starts at byte 4.
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, uInt(4 + data.size()));
    putBigEndian32(chunk, 8 + data.size(), std::uint32_t(crc));
    return chunk;
}

// A PNG whose header claims another size, its checksum made right so only the size is wrong.
Bytes withClaimedSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // The width follows the 8-byte signature and the header chunk's length and type: 8 + 4 + 4 =
    // 16.
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    // Covers the 4-byte type and 13 bytes of header data, from byte 12 up to 29, where the
    // checksum itself is stored.
    const uLong crc = crc32(crc32(0, nullptr, 0), png.data() + 12, 17);
    putBigEndian32(png, 29, std::uint32_t(crc));
    return png;
}

// The tolerance absorbs JPEG loss, yet the quadrant colours differ by a full 1 in at least one
// channel and cannot be confused. Alpha is not compared.
void expectColour(const Bitmap& b, int x, int y, Color expected, const std::string& what) {
    const Color c = b.pixel(x, y);
    EXPECT_NEAR(c.r, expected.r, 0.15f) << what << " at " << x << ", " << y;
    EXPECT_NEAR(c.g, expected.g, 0.15f) << what << " at " << x << ", " << y;
    EXPECT_NEAR(c.b, expected.b, 0.15f) << what << " at " << x << ", " << y;
}

TEST(Photo, TurnsEveryExifOrientationUpright) {
    // Not square, so a missing quarter turn also shows in the width and height.
    const Bitmap stored = quadrants(64, 32);
    // what shows top-left and top-right once the photo is upright
    const struct {
        int orientation;
        Color topLeft, topRight;
        bool turned;
    } cases[] = {
        {1, kRed, kGreen, false},   // as stored
        {2, kGreen, kRed, false},   // mirrored left to right
        {3, kWhite, kBlue, false},  // upside down
        {4, kBlue, kWhite, false},  // mirrored top to bottom
        {5, kRed, kBlue, true},     // mirrored along the diagonal
        {6, kBlue, kRed, true},     // the phone held upright, turned a quarter clockwise
        {7, kWhite, kGreen, true},  // mirrored along the other diagonal
        {8, kGreen, kWhite, true},  // the phone held upright the other way
    };
    for (const auto& c : cases)
        for (bool bigEndian : {false, true}) {
            const std::string what = "orientation " + std::to_string(c.orientation) + (bigEndian ? ", big-endian" : ", little-endian");
            const Bytes jpeg = encodeJpeg(stored, exifOrientation(c.orientation, bigEndian));
            EXPECT_EQ(readExifOrientation(jpeg), c.orientation) << what;
            std::string error;
            const auto photo = decodePhoto(jpeg, &error);
            ASSERT_TRUE(photo) << what << ": " << error;
            EXPECT_EQ(photo->width, c.turned ? 32 : 64) << what;
            EXPECT_EQ(photo->height, c.turned ? 64 : 32) << what;
            // Samples the middle of a quadrant, away from the seams where JPEG blurs colours. A
            // turned photo is 32 x 64, giving (8, 16) here and (24, 16) for the top right.
            expectColour(*photo, photo->width / 4, photo->height / 4, c.topLeft, what + ", top-left");
            expectColour(*photo, photo->width * 3 / 4, photo->height / 4, c.topRight, what + ", top-right");
        }

    // a PNG says it in its eXIf chunk, before its pixels
    Bytes png = encodePicture(stored);
    const Bytes chunk = pngChunk("eXIf", exifOrientation(6, true));
    // The signature takes 8 bytes and the header chunk 12 + 13 = 25, so the next chunk starts at
    // 33.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end()); // after the header chunk
    const auto photo = decodePhoto(png);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, 32);
    expectColour(*photo, 8, 16, kBlue, "PNG turned a quarter clockwise");
}

TEST(Photo, KeepsAtMostTheLargestSideItShowsAndItsShape) {
    // a phone's full-size JPEG is decoded already scaled, baseline or progressive
    for (bool progressive : {false, true}) {
        const auto photo = decodePhoto(encodeJpeg(quadrants(6000, 3000), {}, progressive));
        ASSERT_TRUE(photo);
        EXPECT_LE(photo->width, kMaxPhotoSide);
        // A range rather than one width, because the JPEG decoder scales by set steps; the shape
        // is checked exactly below.
        EXPECT_GE(photo->width, kMaxPhotoSide / 2);
        EXPECT_EQ(photo->width, photo->height * 2);
        expectColour(*photo, photo->width - 10, photo->height - 10, kWhite, "bottom-right after scaling");
    }
    const auto wide = decodePhoto(encodePicture(quadrants(5000, 100)));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, kMaxPhotoSide);
    // 100 * kMaxPhotoSide / 5000, to a whole pixel.
    EXPECT_EQ(wide->height, 82);
    expectColour(*wide, 10, 10, kRed, "top-left after averaging");
    expectColour(*wide, kMaxPhotoSide - 10, 70, kWhite, "bottom-right after averaging");
    // a list's small picture, turned upright first: the side asked for is the photo's longer one
    const auto thumb = decodePhoto(encodeJpeg(quadrants(3000, 1000), exifOrientation(6, false)), nullptr, 256);
    ASSERT_TRUE(thumb);
    // Stored as 3000 x 1000 but 1000 x 3000 once upright, so the limit applies to the height and
    // the width becomes 1000 * 256 / 3000 = 85.3, hence 85.
    EXPECT_EQ(thumb->height, 256);
    EXPECT_EQ(thumb->width, 85);
    expectColour(*thumb, 20, 20, kBlue, "top-left of the small picture, upright");
    // the seam between quadrants averages both sides, not one
    const auto small = fitWithin(quadrants(4, 2), 2);
    EXPECT_EQ(small.width, 2);
    expectColour(small, 0, 0, Color{0.5f, 0, 0.5f, 1}, "red over blue, averaged");
}

TEST(Photo, RefusesBadFilesWithAMessage) {
    const Bytes jpeg = encodeJpeg(quadrants(64, 32));
    Bytes huge = jpeg;
    // Starts after the 2-byte start marker. From the frame marker it is 2 bytes of marker, 2 of
    // length and 1 of precision to the height at i + 5.
    for (size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) { // the frame header: height, then width
            huge[i + 5] = 10000 >> 8; huge[i + 6] = 10000 & 0xFF;
            huge[i + 7] = 10000 >> 8; huge[i + 8] = 10000 & 0xFF;
            break;
        }
    Bytes garbledScan = jpeg;
    // Spares the last two bytes, the end marker, so the file is complete in length and only its
    // pixel data is wrong.
    for (size_t i = garbledScan.size() / 2; i < garbledScan.size() - 2; ++i) garbledScan[i] = 0xFF;
    const Bytes png = encodePicture(quadrants(64, 32));
    const struct {
        const char* why;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"a JPEG cut in half", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), "cut short"},
        {"a JPEG with only its start", Bytes(jpeg.begin(), jpeg.begin() + 3), "damaged"},
        {"a JPEG claiming 10000 x 10000", huge, "too large: 10000x10000"},
        {"a JPEG whose pixels are overwritten", garbledScan, "damaged"},
        {"a PNG bomb: a tiny file claiming 400 million pixels", withClaimedSize(png, 20000, 20000), "20000x20000"},
        {"a PNG cut short", Bytes(png.begin(), png.begin() + png.size() - 20), ""},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a JPEG or PNG"},
        {"nothing", Bytes{}, "not a JPEG or PNG"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decodePhoto(c.bytes, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.why << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(loadPhotoFile("/nonexistent/room.jpg", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The message has to carry the path as well as the reason.
    EXPECT_NE(error.find("/nonexistent/room.jpg"), std::string::npos) << error;
}

TEST(Photo, LoadsAFileAndIgnoresUnreadableOrientations) {
    const auto folder = std::filesystem::temp_directory_path() / ("doorsight-photo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Bytes exif = exifOrientation(6, false);
    // The low byte of the 42 that identifies TIFF; little-endian data has it first.
    exif[2] = 41; // not TIFF: the photo is taken as stored
    const Bytes jpeg = encodeJpeg(quadrants(64, 32), exif);
    EXPECT_EQ(readExifOrientation(jpeg), 1);
    const std::string path = (folder / "room.jpg").string();
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // loadPhotoFile opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    std::string error;
    const auto photo = loadPhotoFile(path, &error);
    ASSERT_TRUE(photo) << error;
    // Had orientation 6 been obeyed, the width would be 32 and the top left blue.
    EXPECT_EQ(photo->width, 64);
    expectColour(*photo, 8, 8, kRed, "top-left as stored");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace ds
