/*
 * Breaks every shape down into triangles, each adding three fresh vertices to arrays that all
 * submeshes share; the submesh lists hold indices into those arrays. No vertex is shared between
 * triangles, so each can carry its own flat normal and uvs. build() passes on what has been
 * gathered so far and leaves the builder unchanged.
 */
#include "MeshBuilder.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace ds::content {

MeshBuilder::MeshBuilder(size_t submeshes) : submeshes_(submeshes) {}

uint32_t MeshBuilder::vertex(const Vec3& p, const Vec3& normal) {
    // planar uvs across the face's two other axes
    const Vec3 a = glm::abs(normal);
    // The axis where the normal is largest is dropped, x winning a tie before y and y before z: a
    // normal of (0, 0, -1) gives (x, y).
    Vec2 uv = a.x >= a.y && a.x >= a.z ? Vec2(p.z, p.y) : a.y >= a.z ? Vec2(p.x, p.z) : Vec2(p.x, p.y);
    vertices_.push_back(p);
    normals_.push_back(normal);
    uvs_.push_back(uv);
    return uint32_t(vertices_.size() - 1);
}

void MeshBuilder::triangle(size_t submesh, Vec3 a, Vec3 b, Vec3 c, const Vec3& normal) {
    // the engine's front faces wind so that (b - a) x (c - a) points along the normal
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0) std::swap(b, c);
    // at() throws for an index not below the constructor's count, before any vertex is added.
    std::vector<uint32_t>& list = submeshes_.at(submesh);
    for (const Vec3& p : {a, b, c}) list.push_back(vertex(p, normal));
}

// Splits along the diagonal from c[0] to c[2], so the corners must follow the rim, in either
// direction.
void MeshBuilder::quad(size_t submesh, const std::array<Vec3, 4>& c, const Vec3& normal) {
    triangle(submesh, c[0], c[1], c[2], normal);
    triangle(submesh, c[0], c[2], c[3], normal);
}

void MeshBuilder::facet(size_t submesh, const std::array<Vec3, 4>& c, const Vec3& outward) {
    // The first three corners must not lie on one line: their cross product would be zero and have
    // no direction to normalize.
    Vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
    if (glm::dot(n, outward) < 0) n = -n;
    quad(submesh, c, n);
}

void MeshBuilder::box(size_t submesh, const Vec3& lo, const Vec3& hi) {
    quad(submesh, {Vec3(lo.x, lo.y, lo.z), Vec3(lo.x, hi.y, lo.z), Vec3(hi.x, hi.y, lo.z), Vec3(hi.x, lo.y, lo.z)}, {0, 0, -1});
    quad(submesh, {Vec3(lo.x, lo.y, hi.z), Vec3(lo.x, hi.y, hi.z), Vec3(hi.x, hi.y, hi.z), Vec3(hi.x, lo.y, hi.z)}, {0, 0, 1});
    quad(submesh, {Vec3(lo.x, lo.y, lo.z), Vec3(lo.x, hi.y, lo.z), Vec3(lo.x, hi.y, hi.z), Vec3(lo.x, lo.y, hi.z)}, {-1, 0, 0});
    quad(submesh, {Vec3(hi.x, lo.y, lo.z), Vec3(hi.x, hi.y, lo.z), Vec3(hi.x, hi.y, hi.z), Vec3(hi.x, lo.y, hi.z)}, {1, 0, 0});
    quad(submesh, {Vec3(lo.x, lo.y, lo.z), Vec3(hi.x, lo.y, lo.z), Vec3(hi.x, lo.y, hi.z), Vec3(lo.x, lo.y, hi.z)}, {0, -1, 0});
    quad(submesh, {Vec3(lo.x, hi.y, lo.z), Vec3(hi.x, hi.y, lo.z), Vec3(hi.x, hi.y, hi.z), Vec3(lo.x, hi.y, hi.z)}, {0, 1, 0});
}

void MeshBuilder::cylinder(size_t submesh, const Vec3& a, const Vec3& b, float radius, int segments) {
    const Vec3 axis = glm::normalize(b - a);
    // A helper parallel to the axis would make the cross product below vanish, so a nearly
    // vertical axis takes x instead of y.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(axis, helper));
    const Vec3 v = glm::cross(axis, u);
    auto around = [&](int i) {
        const float t = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
        return u * std::cos(t) + v * std::sin(t);
    };
    for (int i = 0; i < segments; ++i) {
        // With 24 segments each facet spans 15 degrees, and the first one's normal points at 7.5.
        const Vec3 d0 = around(i), d1 = around(i + 1);
        // side facets carry the facet's own normal: a faceted look that stays cheap
        const Vec3 n = glm::normalize(d0 + d1);
        quad(submesh, {a + d0 * radius, b + d0 * radius, b + d1 * radius, a + d1 * radius}, n);
        triangle(submesh, a, a + d0 * radius, a + d1 * radius, -axis);
        triangle(submesh, b, b + d0 * radius, b + d1 * radius, axis);
    }
}

std::shared_ptr<Mesh> MeshBuilder::build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->setGeometry(vertices_, normals_, uvs_, submeshes_);
    return mesh;
}

} // namespace ds::content
