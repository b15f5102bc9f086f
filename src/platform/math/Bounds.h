#pragma once
// An axis-aligned box given by its centre and half-size.
#include "platform/math/Math.h"
#include "platform/math/Ray.h"

#include <array>
#include <optional>

namespace ds {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0}; // half the size

    static Bounds fromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    std::array<Vec3, 8> corners() const; // corner i has the max along x, y, z where bit 0, 1, 2 of i is set
    bool contains(const Vec3& p) const;
    void encapsulate(const Vec3& p); // grows to include p
    // The box around this one after transforming all eight corners by m.
    Bounds transformed(const Mat4& m) const;
    // Entry distance of the ray (0 when it starts inside), none when it misses.
    std::optional<float> intersectRay(const Ray& ray) const;
    bool operator==(const Bounds&) const = default;
};

} // namespace ds
