/*
 * An axis-aligned box stored as centre and half size, with its corners worked out on demand.
 */
#pragma once
// TEMPORARY until the physics Bounds lands: same interface.
#include "platform/math/Math.h"

namespace ds {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};
    static Bounds fromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    // A default Bounds is a point at the origin, so growing one always keeps the origin inside;
    // start from the first point instead.
    void encapsulate(const Vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    Bounds transformed(const Mat4& m) const {
        const Vec3 lo = min(), hi = max();
        Bounds out{Vec3(m * Vec4(lo, 1)), Vec3(0)};
        // The bits of i pick the corner: 5 is 101 in binary, giving hi.x, lo.y, hi.z. Corner 0
        // already seeded the box. The w of the result is dropped, so m must be affine.
        for (int i = 1; i < 8; ++i) {
            const Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            out.encapsulate(Vec3(m * Vec4(corner, 1)));
        }
        return out;
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace ds
