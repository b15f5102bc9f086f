// libFuzzer target: PNG bytes. A decoded picture holds exactly its pixels; a refused one says why.
// Run with -rss_limit_mb so that memory taken on a forged header's word fails the run.
#include "platform/image/Bitmap.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto bitmap = ds::decodePng(std::span<const uint8_t>(data, size), &error);
    if (!bitmap) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (bitmap->empty() || bitmap->pixels.size() != size_t(bitmap->width) * size_t(bitmap->height) * 4)
        __builtin_trap();
    return 0;
}
