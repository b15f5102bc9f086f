/*
 * Builds, combines and takes apart rotations and transforms, with degrees at the interface and
 * radians inside. euler() and eulerAngles() rely on the same rotation order, so it can only be
 * changed in both. Angle differences and extracted angles are wrapped through repeatDegrees().
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace ds {

Quat identityRotation() { return Quat(1, 0, 0, 0); }

Quat makeQuat(float x, float y, float z, float w) { return Quat(w, x, y, z); }

Quat euler(const Vec3& degrees) {
    const Vec3 r = degrees * kDegToRad;
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The rightmost factor acts first, which gives the z, x, y order.
    return qy * qx * qz;
}

float repeatDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (d < 0) d += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

float deltaAngle(float from, float to) {
    float d = repeatDegrees(to - from);
    // From 10 to 350 wraps to 340 and becomes -20; exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Vec3 eulerAngles(const Quat& q) {
    // R = Ry * Rx * Rz; m[col][row] in GLM.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    const float m20 = m[0][2], m00 = m[0][0];
    // In this order m12 is -sin(x); rounding may push it past 1, where asin gives NaN.
    const float sx = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Near x = ±90 degrees both atan2 arguments for y and z approach zero, so the angles can't be
    // told apart.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // gimbal lock: fold all turning about the vertical into y
        y = std::atan2(-m20, m00);
        z = 0;
    }
    return Vec3(repeatDegrees(x * kRadToDeg), repeatDegrees(y * kRadToDeg), repeatDegrees(z * kRadToDeg));
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-8f) return identityRotation();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-8f) return identityRotation();
    const Vec3 f = glm::normalize(forward);
    // Up cross forward gives right in this left-handed frame.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: any perpendicular right axis will do
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Recomputed because the given up need not be perpendicular to forward.
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }
Vec3 rightAxis(const Quat& q) { return q * Vec3(1, 0, 0); }
Vec3 upAxis(const Quat& q) { return q * Vec3(0, 1, 0); }
Vec3 forwardAxis(const Quat& q) { return q * Vec3(0, 0, 1); }

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from taking
    // acos out of range.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale before rotation; the translation comes last.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

} // namespace ds
