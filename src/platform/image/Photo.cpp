/*
 * Turns the bytes of a JPEG or PNG into an upright picture of limited size. The signature picks
 * the decoder, the result is shrunk if still too large, and the orientation is applied last.
 * Loading from a path adds the file size limit and puts the path before decoding errors.
 */
#include "platform/image/Photo.h"

#include "platform/core/FileSystem.h"
#include "platform/image/ExifOrientation.h"
#include "platform/image/JpegDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ds {

namespace {

bool looksLikePng(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

} // namespace

Bitmap fitWithin(Bitmap picture, int maxSide) {
    const int side = std::max(picture.width, picture.height);
    if (maxSide < 1 || side <= maxSide) return picture;
    const double scale = double(maxSide) / side;
    // The lower bound keeps thin pictures alive: 8000x2 fitted to 100 would round to a height of
    // 0.
    return scaledDown(picture, std::max(1, int(std::lround(picture.width * scale))),
                      std::max(1, int(std::lround(picture.height * scale))));
}

std::optional<Bitmap> decodePhoto(std::span<const std::uint8_t> bytes, std::string* error, int maxSide) {
    maxSide = std::clamp(maxSide, 1, kMaxPhotoSide);
    std::string why;
    std::optional<Bitmap> picture;
    // A 6000x4000 JPEG with maxSide 2048 already arrives as 1500x1000, two eighths, and is not
    // scaled again; a PNG of that size is decoded whole and then averaged to 2048x1365.
    if (looksLikeJpeg(bytes)) picture = decodeJpeg(bytes, maxSide, &why);
    else if (looksLikePng(bytes)) picture = decodePng(bytes, &why);
    else why = "not a JPEG or PNG picture";
    if (!picture) {
        if (error) *error = why;
        return std::nullopt;
    }
    // The orientation is read from the original bytes, as the bitmap no longer carries it.
    // Shrinking first leaves fewer pixels to turn, and swapping the sides cannot break a limit
    // that is the same for both.
    return applyExifOrientation(fitWithin(std::move(*picture), maxSide), readExifOrientation(bytes));
}

std::optional<Bitmap> loadPhotoFile(const std::string& path, std::string* error, int maxSide) {
    auto fail = [&](const std::string& why) -> std::optional<Bitmap> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    Bytes bytes;
    if (std::string why = readAllBytes(path, bytes, kMaxPhotoFileBytes); !why.empty()) {
        if (error) *error = why; // it names the file
        return std::nullopt;
    }
    std::string why;
    auto photo = decodePhoto(bytes, &why, maxSide);
    if (!photo) return fail(why);
    return photo;
}

} // namespace ds
