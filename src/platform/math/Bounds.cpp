/*
 * Answers containment, growth, transformation and ray queries on a box by turning its centre and
 * half-size into min and max corners; transformed() builds its result by growing a box over the
 * moved corners.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>

namespace ds {

bool Bounds::contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::encapsulate(const Vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }

std::array<Vec3, 8> Bounds::corners() const {
    const Vec3 lo = min(), hi = max();
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) out[size_t(i)] = Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    return out;
}

Bounds Bounds::transformed(const Mat4& m) const {
    // Seeded with a moved corner rather than an empty box at the origin, which would stretch the
    // result to include the origin.
    Bounds out{Vec3(m * Vec4(min(), 1)), Vec3(0)};
    for (const Vec3& corner : corners()) out.encapsulate(Vec3(m * Vec4(corner, 1)));
    return out;
}

std::optional<float> Bounds::intersectRay(const Ray& ray) const {
    // slab test; an axis the ray runs parallel to must already contain the origin
    const Vec3 lo = min(), hi = max();
    // Starting at 0 confines the test to the ray's forward half: a box spanning -4 to -2 along it
    // leaves tNear 0 above tFar -2, a miss.
    float tNear = 0, tFar = kInfiniteDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    return tNear;
}

} // namespace ds
