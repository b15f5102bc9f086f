#include "platform/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace ds {

namespace {

// What libjpeg itself may take besides the pixels (a progressive picture's coefficients): past it,
// it fails instead of growing.
constexpr long kMaxDecoderMemory = 256L << 20;
// A forged progressive file can repeat scans without end, each a pass over the whole picture.
constexpr int kMaxScans = 200;

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void jpegFailed(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    info->err->format_message(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Warnings are data damage (a truncated file is filled out with grey): the first one is a failure.
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) jpegFailed(info);
}

void jpegProgress(j_common_ptr info) {
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        auto* failure = reinterpret_cast<JpegFailure*>(info->err);
        std::snprintf(failure->message, sizeof failure->message, "more than %d scans", kMaxScans);
        std::longjmp(failure->jump, 1);
    }
}

void cmykToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        // Adobe's files store the inks inverted, which is then the light left of each
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>((inverted ? cmyk[c] : 255 - cmyk[c]) * k / 255);
        rgba[3] = 255;
    }
}

// Everything that must outlive a jump back into decode() lives here, outside its frame's locals.
struct JpegDecoding {
    jpeg_decompress_struct info{};
    JpegFailure failure;
    jpeg_progress_mgr progress{};
    Bitmap out;
    std::vector<std::uint8_t> row;
    std::string error;
};

bool decode(JpegDecoding& d, std::span<const std::uint8_t> bytes, int maxSide) {
    d.info.err = jpeg_std_error(&d.failure.manager);
    d.failure.manager.error_exit = jpegFailed;
    d.failure.manager.emit_message = jpegMessage;
    if (setjmp(d.failure.jump)) {
        d.error = std::string("the JPEG is damaged or cut short: ") + d.failure.message;
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.info.mem->max_memory_to_use = kMaxDecoderMemory;
    d.progress.progress_monitor = jpegProgress;
    d.info.progress = &d.progress;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    const unsigned width = d.info.image_width, height = d.info.image_height;
    if (width > unsigned(kMaxJpegSide) || height > unsigned(kMaxJpegSide)) {
        d.error = "the photo is too large: " + std::to_string(width) + "x" + std::to_string(height) + " (at most " +
                  std::to_string(kMaxJpegSide) + " px a side)";
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    const unsigned side = std::max(width, height);
    d.info.scale_denom = 8;
    d.info.scale_num = 8;
    while (d.info.scale_num > 1 && (side * d.info.scale_num + 7) / 8 > unsigned(maxSide)) --d.info.scale_num;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&d.info);
    const int outWidth = static_cast<int>(d.info.output_width), outHeight = static_cast<int>(d.info.output_height);
    const size_t rowBytes = size_t(outWidth) * 4;
    // the pixels are reserved only once the header has been read and judged
    try {
        d.out.pixels.resize(rowBytes * outHeight);
        d.row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        d.error = "not enough memory for the photo";
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    d.out.width = outWidth;
    d.out.height = outHeight;
    while (d.info.output_scanline < d.info.output_height) {
        std::uint8_t* target = d.out.pixels.data() + rowBytes * d.info.output_scanline;
        JSAMPROW rows[1] = {cmyk ? d.row.data() : target};
        jpeg_read_scanlines(&d.info, rows, 1);
        if (cmyk) cmykToRgba(d.row.data(), target, outWidth, d.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
    return true;
}

} // namespace

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Bitmap> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!looksLikeJpeg(bytes)) return fail("not a JPEG");
    if (maxSide < 1) return fail("no room for the photo");
    auto decoding = std::make_unique<JpegDecoding>();
    if (!decode(*decoding, bytes, maxSide)) return fail(decoding->error);
    return std::move(decoding->out);
}

} // namespace ds
