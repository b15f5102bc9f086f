#include "platform/capture/PngEncoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace ds {
namespace {

constexpr int kLevel = 2; // measured: level 1 is larger and no faster on screen pictures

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
    putU32(out, libdeflate_crc32(0, out.data() + typeAt, 4 + size));
}

// Packs one source row into out (no filter byte), dropping channels the file does not keep.
void packRow(const uint8_t* src, int width, int srcChannels, int outChannels, uint8_t* out) {
    if (srcChannels == outChannels) {
        std::memcpy(out, src, size_t(width) * outChannels);
        return;
    }
    for (int x = 0; x < width; ++x, src += srcChannels, out += outChannels)
        for (int c = 0; c < outChannels; ++c) out[c] = src[c];
}

unsigned signedSum(const uint8_t* v, size_t n) {
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum += unsigned(std::abs(int(int8_t(v[i]))));
    return sum;
}

// Filters cur (prev: the row above, none for the first) with Sub or Up, whichever leaves the
// smaller sum of bytes read as signed (the usual estimate of what deflates best): flat UI areas
// become zeros under Sub, the room's vertical gradients under Up. Both loops vectorise.
void filterRow(const uint8_t* cur, const uint8_t* prev, size_t bytes, int bpp, uint8_t* out, uint8_t* scratch) {
    uint8_t* sub = out + 1;
    for (int i = 0; i < bpp; ++i) sub[i] = cur[i];
    for (size_t i = bpp; i < bytes; ++i) sub[i] = uint8_t(cur[i] - cur[i - bpp]);
    out[0] = 1;
    if (!prev) return;
    for (size_t i = 0; i < bytes; ++i) scratch[i] = uint8_t(cur[i] - prev[i]);
    if (signedSum(scratch, bytes) < signedSum(sub, bytes)) {
        out[0] = 2;
        std::memcpy(sub, scratch, bytes);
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

    // Filter every row, then deflate the whole picture at once: a fast level of a modern
    // compressor beats zlib's fastest both in time and in size on screen pictures.
    const size_t pixelBytes = rowBytes - 1;
    // kept per thread: a fresh 6 MB buffer for every frame costs page faults on each capture
    static thread_local std::vector<uint8_t> filtered, compressed;
    filtered.resize(rowBytes * size_t(source.height));
    std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(pixelBytes), std::vector<uint8_t>(pixelBytes)};
    std::vector<uint8_t> scratch(pixelBytes);
    const uint8_t* src = source.firstRow;
    for (int y = 0; y < source.height; ++y, src += source.stride) {
        std::vector<uint8_t>& cur = rows[y & 1];
        packRow(src, source.width, source.channels, outChannels, cur.data());
        filterRow(cur.data(), y ? rows[(y + 1) & 1].data() : nullptr, pixelBytes, outChannels,
                  filtered.data() + rowBytes * size_t(y), scratch.data());
    }

    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kLevel);
    if (!compressor) return {};
    compressed.resize(libdeflate_zlib_compress_bound(compressor, filtered.size()));
    const size_t compressedSize =
        libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(), compressed.data(), compressed.size());
    libdeflate_free_compressor(compressor);
    if (compressedSize == 0) return {};

    // One IDAT chunk per megabyte keeps chunks a reader-friendly size.
    constexpr size_t kChunk = 1 << 20;
    for (size_t at = 0; at < compressedSize; at += kChunk)
        putChunk(out, "IDAT", compressed.data() + at, std::min(kChunk, compressedSize - at));
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace ds
