/*
 * Validates and stores indexed triangle geometry, then derives the bounds and, when none are
 * given, the normals. setGeometry checks all of its input before it writes a member, so a rejected
 * call leaves the old geometry and version in place. Both it and recalculateNormals finish in
 * touch(), which takes a new number from one counter shared by all meshes.
 */
#include "platform/graphics/Mesh.h"

#include <atomic>

namespace ds {

namespace {
// Atomic, so meshes built on different threads still get different numbers. Starting at 1 keeps 0
// from being a constructed mesh's first version.
std::atomic<uint64_t> g_nextVersion{1};
// triangles() returns a reference, so its answer for an unknown submesh must outlive the call.
const std::vector<uint32_t> kNoTriangles;
} // namespace

Mesh::Mesh() { touch(); }

void Mesh::touch() { version_ = g_nextVersion.fetch_add(1, std::memory_order_relaxed); }

std::string Mesh::setGeometry(std::vector<Vec3> vertices, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                              std::vector<std::vector<uint32_t>> submeshes) {
    const size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n)
        return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    if (!uvs.empty() && uvs.size() != n)
        return std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " vertices";
    for (size_t s = 0; s < submeshes.size(); ++s) {
        if (submeshes[s].size() % 3 != 0)
            return "submesh " + std::to_string(s) + " has " + std::to_string(submeshes[s].size()) +
                   " indices, not a multiple of 3";
        for (uint32_t index : submeshes[s])
            if (index >= n)
                return "submesh " + std::to_string(s) + " uses vertex " + std::to_string(index) + " of " +
                       std::to_string(n);
    }
    // Decided before the move below, after which the contents of normals can't be relied on.
    const bool computeNormals = normals.empty();
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uvs_ = uvs.empty() ? std::vector<Vec2>(n, Vec2(0, 0)) : std::move(uvs);
    submeshes_ = std::move(submeshes);
    bounds_ = {};
    if (!vertices_.empty()) {
        Vec3 lo = vertices_[0], hi = vertices_[0];
        for (const Vec3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::fromMinMax(lo, hi);
    }
    // recalculateNormals calls touch() itself, so either branch gives one new version.
    if (computeNormals) recalculateNormals();
    else touch();
    return {};
}

void Mesh::recalculateNormals() {
    // A vertex shared by several triangles collects a term from each, which smooths the shading
    // across them. Indices are used unchecked here because setGeometry has already bounded them.
    std::vector<Vec3> sums(vertices_.size(), Vec3(0, 0, 0));
    for (const auto& list : submeshes_)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vec3& a = vertices_[list[i]];
            const Vec3& b = vertices_[list[i + 1]];
            const Vec3& c = vertices_[list[i + 2]];
            // Clockwise seen from the front: in our left-handed space the cross product points out
            // of the front face; its length is twice the area, which gives the weighting.
            const Vec3 n = glm::cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) sums[list[i + k]] += n;
        }
    for (Vec3& n : sums) {
        const float len = glm::length(n);
        n = len > 0 ? n / len : Vec3(0, 1, 0); // unused or degenerate vertices point up
    }
    normals_ = std::move(sums);
    touch();
}

const std::vector<uint32_t>& Mesh::triangles(size_t submesh) const {
    return submesh < submeshes_.size() ? submeshes_[submesh] : kNoTriangles;
}

size_t Mesh::triangleCount() const {
    size_t count = 0;
    for (const auto& list : submeshes_) count += list.size() / 3;
    return count;
}

} // namespace ds
