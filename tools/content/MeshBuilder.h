#pragma once
// Builds meshes out of boxes and cylinders, one triangle list per submesh, with flat normals and
// uvs in metres (so repeating textures keep their scale across parts).
#include "platform/graphics/Mesh.h"

#include <array>
#include <memory>

namespace ds::content {

class MeshBuilder {
public:
    explicit MeshBuilder(size_t submeshes);

    // corners in any order around the rectangle; the winding is set to face along normal
    void quad(size_t submesh, const std::array<Vec3, 4>& corners, const Vec3& normal);
    // A flat four-cornered facet (corners in order around it) whose normal follows from its corners,
    // turned to the side of outward.
    void facet(size_t submesh, const std::array<Vec3, 4>& corners, const Vec3& outward);
    void box(size_t submesh, const Vec3& min, const Vec3& max); // axis-aligned, all six sides
    // Capped cylinder from a to b (its axis), radius, segments around.
    void cylinder(size_t submesh, const Vec3& a, const Vec3& b, float radius, int segments = 24);

    std::shared_ptr<Mesh> build() const;

private:
    void triangle(size_t submesh, Vec3 a, Vec3 b, Vec3 c, const Vec3& normal);
    uint32_t vertex(const Vec3& p, const Vec3& normal);

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<uint32_t>> submeshes_;
};

} // namespace ds::content
