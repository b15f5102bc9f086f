#pragma once
// Triangle geometry shared by renderers and colliders: vertices with normals and uvs, and one
// triangle list per submesh (submesh i is drawn with material i of its renderer).
#include "platform/core/Asset.h"
#include "platform/math/Bounds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ds {

class Mesh : public Asset {
public:
    static constexpr const char* kAssetType = "Mesh";
    const char* assetType() const override { return kAssetType; }

    Mesh(); // empty: no vertices, no submeshes

    // Replaces the whole geometry. normals and uvs are one per vertex, or empty (normals are then
    // computed, uvs set to zero); every index is below the vertex count and each list holds whole
    // triangles. Returns an error text and changes nothing when that does not hold.
    std::string setGeometry(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                            std::vector<std::vector<uint32_t>> submeshes);
    void recalculateNormals(); // smooth normals, each triangle weighted by its area

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    size_t submeshCount() const { return submeshes_.size(); }
    const std::vector<uint32_t>& triangles(size_t submesh) const; // index triples; empty when out of range
    size_t triangleCount() const; // over all submeshes
    const Bounds& bounds() const { return bounds_; } // in the mesh's own space

    // Changes with every geometry change and is never shared by two meshes, so a GPU copy can be
    // cached under it alone.
    uint64_t version() const { return version_; }

private:
    void touch();

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

} // namespace ds
