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
    Bitmap out;
    out.width = std::max(1, int(std::lround(picture.width * scale)));
    out.height = std::max(1, int(std::lround(picture.height * scale)));
    out.pixels.resize(size_t(out.width) * out.height * 4);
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

std::optional<Bitmap> decodePhoto(std::span<const std::uint8_t> bytes, std::string* error, int maxSide) {
    maxSide = std::clamp(maxSide, 1, kMaxPhotoSide);
    std::string why;
    std::optional<Bitmap> picture;
    if (looksLikeJpeg(bytes)) picture = decodeJpeg(bytes, maxSide, &why);
    else if (looksLikePng(bytes)) picture = decodePng(bytes, &why);
    else why = "not a JPEG or PNG picture";
    if (!picture) {
        if (error) *error = why;
        return std::nullopt;
    }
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
