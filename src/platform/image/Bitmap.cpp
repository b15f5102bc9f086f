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

namespace {

// Pixels a decoded picture may have: a phone's largest texture, 64 MiB of RGBA.
constexpr png_uint_32 kMaxPngSide = 8192;
constexpr size_t kMaxPngPixels = size_t(4096) * 4096;

struct PngReading {
    std::span<const std::uint8_t> bytes;
    size_t offset = 0;
    std::string error;
    Bitmap out;
};

void readPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* r = static_cast<PngReading*>(png_get_io_ptr(png));
    if (length > r->bytes.size() - r->offset) png_error(png, "the data ends early");
    std::copy_n(r->bytes.data() + r->offset, length, data);
    r->offset += length;
}

void pngFailed(png_structp png, png_const_charp message) {
    static_cast<PngReading*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Makes room for size bytes of at most total: doubling, but never past total, so the last step
// leaves no spare. An exception must not pass the libpng state by; it becomes a libpng failure.
void grow(png_structp png, std::vector<std::uint8_t>& pixels, size_t size, size_t total) {
    bool grown = true;
    try {
        if (size > pixels.capacity()) pixels.reserve(std::min(std::max(pixels.capacity() * 2, size), total));
        pixels.resize(size);
    } catch (const std::bad_alloc&) {
        grown = false; // not jumping out of the handler: that would leave the exception half-handled
    }
    if (!grown) png_error(png, "not enough memory");
}

// Fills r.out; false with r.error set. Rows are decoded one at a time into memory that grows with
// them, so data that ends early fails before the header's size is reserved. Interlaced pictures
// need the whole buffer at once, bounded by the pixel limit.
bool readPng(PngReading& r) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, pngFailed, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        r.error = "out of memory";
        return false;
    }
    // only r, which outlives this frame, is changed between here and a failure
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &r, readPngBytes);
    png_set_chunk_malloc_max(png, 4u << 20);
    // Chunks a picture does not need are skipped unread: libpng would otherwise take the size a
    // text or profile chunk claims (a forged zTXt: 1.2 GB) before its data is there.
    static const png_byte kSkipped[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf\0pCAL\0sCAL\0hIST\0tIME\0"
                                       "pHYs\0oFFs\0cHRM\0sRGB\0gAMA\0bKGD\0sBIT";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, static_cast<int>(sizeof kSkipped / 5));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width > kMaxPngSide || height > kMaxPngSide || size_t(width) * height > kMaxPngPixels) {
        r.error = "unsupported size " + std::to_string(width) + "x" + std::to_string(height) + " (at most " +
                  std::to_string(kMaxPngSide) + " a side and " + std::to_string(kMaxPngPixels) + " pixels)";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = size_t(width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    r.out.width = static_cast<int>(width);
    r.out.height = static_cast<int>(height);
    if (passes > 1) grow(png, r.out.pixels, rowBytes * height, rowBytes * height);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            if (passes == 1) grow(png, r.out.pixels, rowBytes * (y + 1), rowBytes * height);
            png_read_row(png, r.out.pixels.data() + rowBytes * y, nullptr);
        }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<PngSize> readPngSize(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PngSize> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("IMAGE: no data");
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("IMAGE: not a PNG");
    // the signature, then the header chunk: length 13, "IHDR", width and height big-endian
    constexpr std::uint8_t kHeader[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (bytes.size() < 24 || !std::equal(kHeader, kHeader + 8, bytes.begin() + 8))
        return fail("IMAGE: corrupt PNG: no header chunk first");
    auto word = [&](size_t at) {
        return png_uint_32(bytes[at]) << 24 | png_uint_32(bytes[at + 1]) << 16 | png_uint_32(bytes[at + 2]) << 8 |
               png_uint_32(bytes[at + 3]);
    };
    const png_uint_32 width = word(16), height = word(20);
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide ||
        size_t(width) * height > kMaxPngPixels)
        return fail("IMAGE: corrupt PNG: unsupported size " + std::to_string(width) + "x" + std::to_string(height) +
                    " (at most " + std::to_string(kMaxPngSide) + " a side and " + std::to_string(kMaxPngPixels) +
                    " pixels)");
    return PngSize{int(width), int(height)};
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    // the header's size is checked before libpng reserves anything for it
    if (!readPngSize(bytes, error)) return std::nullopt;
    PngReading r;
    r.bytes = bytes;
    if (!readPng(r)) {
        if (error) *error = "IMAGE: corrupt PNG: " + r.error;
        return std::nullopt;
    }
    return std::move(r.out);
}

std::optional<Bitmap> loadPngFile(const std::string& path, std::string* error) {
    Bytes bytes;
    if (std::string why = readAllBytes(path, bytes); !why.empty()) {
        if (error) *error = "IMAGE: " + why;
        return std::nullopt;
    }
    return decodePng(bytes, error);
}

Bitmap scaledDown(const Bitmap& picture, int width, int height) {
    Bitmap out;
    out.width = std::clamp(width, 1, std::max(picture.width, 1));
    out.height = std::clamp(height, 1, std::max(picture.height, 1));
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    if (picture.empty()) return out;
    // each target pixel averages the source pixels whose corners fall in it
    for (int y = 0; y < out.height; ++y) {
        const int y0 = int(size_t(y) * picture.height / out.height);
        const int y1 = std::max(y0 + 1, int(size_t(y + 1) * picture.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = int(size_t(x) * picture.width / out.width);
            const int x1 = std::max(x0 + 1, int(size_t(x + 1) * picture.width / out.width));
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += picture.pixels[(size_t(sy) * picture.width + sx) * 4 + c];
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out.pixels[(size_t(y) * out.width + x) * 4 + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

} // namespace ds
