// libFuzzer target: OBJ mesh text. An accepted mesh has finite vertices and unit normals; a
// refused one says why.
#include "platform/graphics/ObjLoader.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto mesh = ds::parseObj(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!mesh) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const ds::Vec3& v : mesh->vertices())
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
    for (const ds::Vec3& n : mesh->normals())
        if (!(std::fabs(glm::length(n) - 1) < 1e-3f)) __builtin_trap();
    return 0;
}
