/*
 * Finds how a photo is to be turned without decoding its pixels, and turns decoded pixels
 * accordingly. The file's first bytes choose a walk over JPEG segments or PNG chunks; the walk
 * hands the EXIF slice it meets to the TIFF reader, which looks for the orientation tag in the
 * first directory. Missing or malformed data ends in 1 at each stage, so callers need no error
 * path. The copying step is separate and takes just the number.
 */
#include "platform/image/ExifOrientation.h"

#include <cstring>
#include <utility>

namespace ds {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Reads numbers of the file's byte order; every read is checked against the end.
struct TiffReader {
    std::span<const std::uint8_t> bytes;
    bool bigEndian = false;
    // The offset is compared first, so the subtraction cannot wrap; offset + size could where
    // size_t has 32 bits.
    bool has(size_t offset, size_t size) const { return offset <= bytes.size() && size <= bytes.size() - offset; }
    // Indexes without a check of its own: has() must have covered the range before.
    std::uint16_t u16(size_t at) const {
        return bigEndian ? std::uint16_t(bytes[at] << 8 | bytes[at + 1]) : std::uint16_t(bytes[at + 1] << 8 | bytes[at]);
    }
    std::uint32_t u32(size_t at) const {
        return bigEndian ? std::uint32_t(u16(at)) << 16 | u16(at + 2) : std::uint32_t(u16(at + 2)) << 16 | u16(at);
    }
};

std::uint32_t bigEndian32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

int jpegOrientation(std::span<const std::uint8_t> file) {
    size_t at = 2; // after the start-of-image marker
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF) return 1;
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) { // fill byte
            // Moves on by one byte, so the second 0xFF can start the marker: FF FF E1 is read next
            // as FF E1.
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1; // the pixels begin: no EXIF came before
        // The length counts its own two bytes but not the marker. With at = 2 and length 16, the
        // payload is 14 bytes from 6 and the next marker is at 20.
        const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > file.size()) return 1;
        const auto segment = file.subspan(at + 4, length - 2);
        // APP1 also carries other data such as XMP, so a segment without the Exif prefix is
        // stepped over.
        if (marker == 0xE1 && segment.size() > 6 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0)
            return readTiffOrientation(segment.subspan(6));
        at += 2 + length;
    }
    return 1;
}

int pngOrientation(std::span<const std::uint8_t> file) {
    size_t at = 8; // after the signature
    while (at + 12 <= file.size()) {
        const size_t length = bigEndian32(file.data() + at);
        const std::uint8_t* type = file.data() + at + 4;
        // 12 is the length, type and checksum around a chunk's data. The loop condition keeps the
        // subtraction from wrapping, and a length reaching past the end is refused before subspan
        // uses it.
        if (length > file.size() - at - 12) return 1;
        if (std::memcmp(type, "eXIf", 4) == 0) return readTiffOrientation(file.subspan(at + 8, length));
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return 1;
        at += 12 + length;
    }
    return 1;
}

} // namespace

int readTiffOrientation(std::span<const std::uint8_t> tiff) {
    TiffReader r{tiff};
    if (!r.has(0, 8)) return 1;
    if (tiff[0] == 'M' && tiff[1] == 'M') r.bigEndian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I')) return 1;
    if (r.u16(2) != 42) return 1;
    // Offsets count from the byte-order mark, which is why callers cut off whatever precedes it.
    const size_t directory = r.u32(4);
    if (!r.has(directory, 2)) return 1;
    const size_t entries = r.u16(directory);
    for (size_t i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow a two-byte count: with the directory at 8, entry 2 starts at
        // 34.
        const size_t entry = directory + 2 + i * 12;
        if (!r.has(entry, 12)) return 1;
        if (r.u16(entry) != kOrientationTag) continue;
        if (r.u16(entry + 2) != kShortType || r.u32(entry + 4) < 1) return 1;
        const int value = r.u16(entry + 8); // a single short sits in the entry itself
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

int readExifOrientation(std::span<const std::uint8_t> file) {
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() >= 4 && file[0] == 0xFF && file[1] == 0xD8) return jpegOrientation(file);
    if (file.size() >= 8 && std::memcmp(file.data(), kPngSignature, 8) == 0) return pngOrientation(file);
    return 1;
}

Bitmap applyExifOrientation(Bitmap picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.empty()) return picture;
    const int w = picture.width, h = picture.height;
    const bool turned = orientation >= 5; // 5..8 swap the sides
    Bitmap out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.pixels.resize(picture.pixels.size());
    // Walks the target and looks up each source pixel, so no target pixel is left unset. For
    // orientation 6 and a 4x3 picture the target is 3x4, and its top left pixel comes from (0, 2),
    // the source's bottom left.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;                  // mirrored left to right
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;  // upside down
            case 4: sy = h - 1 - y; break;                  // mirrored top to bottom
            case 5: sx = y; sy = x; break;                  // mirrored along the diagonal
            case 6: sx = y; sy = h - 1 - x; break;          // to be turned a quarter clockwise
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;  // mirrored along the other diagonal
            case 8: sx = w - 1 - y; sy = x; break;          // to be turned a quarter anticlockwise
            }
            std::memcpy(&out.pixels[(size_t(y) * out.width + x) * 4], &picture.pixels[(size_t(sy) * w + sx) * 4], 4);
        }
    return out;
}

} // namespace ds
