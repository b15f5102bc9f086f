// libFuzzer target: room photos, JPEG or PNG with their EXIF. A decoded photo is upright-sized
// within the kept limit and holds exactly its pixels; a refused one says why. Run with
// -rss_limit_mb so that memory taken on a forged header's word fails the run.
#include "platform/image/Photo.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto photo = ds::decodePhoto(std::span<const uint8_t>(data, size), &error);
    if (!photo) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (photo->empty() || photo->width > ds::kMaxPhotoSide || photo->height > ds::kMaxPhotoSide ||
        photo->pixels.size() != size_t(photo->width) * size_t(photo->height) * 4)
        __builtin_trap();
    return 0;
}
