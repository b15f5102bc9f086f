#pragma once

namespace ds {

// The version facts recorded at build time; the one place they are written down.
struct BuildRecord {
    const char* version;
    int androidVersionCode;
};

inline constexpr BuildRecord kBuildRecord{"1.21", 58};

} // namespace ds
