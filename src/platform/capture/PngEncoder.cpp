#include "platform/capture/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace ds {
namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Appends a chunk: length, type, data, CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    putU32(out, uint32_t(size));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + typeAt, uInt(4 + size));
    putU32(out, uint32_t(crc));
}

// The "Sub" filter: each byte minus the same channel of the pixel to its left. On flat UI areas
// it yields runs of zeros, which run-length deflate packs almost for free.
void filterRow(const uint8_t* src, int width, int srcChannels, int outChannels, uint8_t* out) {
    out[0] = 1; // filter type Sub
    uint8_t* o = out + 1;
    uint8_t prev[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x, src += srcChannels, o += outChannels)
        for (int c = 0; c < outChannels; ++c) {
            o[c] = uint8_t(src[c] - prev[c]);
            prev[c] = src[c];
        }
}

} // namespace

std::vector<uint8_t> encodePng(const PngSource& source, bool keepAlpha) {
    if (!source.firstRow || source.width <= 0 || source.height <= 0 ||
        (source.channels != 3 && source.channels != 4))
        return {};
    const int outChannels = keepAlpha && source.channels == 4 ? 4 : 3;
    const size_t rowBytes = 1 + size_t(source.width) * outChannels;

    std::vector<uint8_t> out;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::array<uint8_t, 13> header{};
    auto be = [&](int at, uint32_t v) {
        header[at] = uint8_t(v >> 24);
        header[at + 1] = uint8_t(v >> 16);
        header[at + 2] = uint8_t(v >> 8);
        header[at + 3] = uint8_t(v);
    };
    be(0, uint32_t(source.width));
    be(4, uint32_t(source.height));
    header[8] = 8;                          // bits per channel
    header[9] = outChannels == 4 ? 6 : 2;   // colour type: RGBA or RGB
    putChunk(out, "IHDR", header.data(), header.size());

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK) return {};
    std::vector<uint8_t> row(rowBytes);
    std::vector<uint8_t> compressed(deflateBound(&z, uLong(rowBytes * source.height)));
    size_t produced = 0;
    const uint8_t* src = source.firstRow;
    int status = Z_OK;
    for (int y = 0; y < source.height && status == Z_OK; ++y, src += source.stride) {
        filterRow(src, source.width, source.channels, outChannels, row.data());
        z.next_in = row.data();
        z.avail_in = uInt(rowBytes);
        const int flush = y + 1 == source.height ? Z_FINISH : Z_NO_FLUSH;
        do {
            if (produced == compressed.size()) compressed.resize(compressed.size() * 2);
            z.next_out = compressed.data() + produced;
            z.avail_out = uInt(compressed.size() - produced);
            status = deflate(&z, flush);
            produced = compressed.size() - z.avail_out;
        } while (status == Z_OK && (z.avail_in > 0 || flush == Z_FINISH));
    }
    deflateEnd(&z);
    if (status != Z_STREAM_END) return {};
    const size_t compressedSize = produced;

    // One IDAT chunk per megabyte keeps chunks a reader-friendly size.
    constexpr size_t kChunk = 1 << 20;
    for (size_t at = 0; at < compressedSize; at += kChunk)
        putChunk(out, "IDAT", compressed.data() + at, std::min(kChunk, compressedSize - at));
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace ds
