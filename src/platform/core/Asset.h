#pragma once
// Base of shared assets (sprites, meshes, materials, ...). Loaded once, shared by every user.
#include <string>

namespace ds {

class Asset {
public:
    virtual ~Asset() = default;
    virtual const char* assetType() const = 0; // e.g. "Sprite"
    std::string name; // file name without folder and extension, as shown in dumps
    std::string path; // relative to assets/, empty for assets made in code
};

} // namespace ds
