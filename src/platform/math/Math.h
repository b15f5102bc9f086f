#pragma once
// Engine math on GLM: left-handed, y up, z forward. Quaternions are (x, y, z, w); Euler angles are
// degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ds {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

Quat identityRotation();                                 // (0, 0, 0, 1)
Quat makeQuat(float x, float y, float z, float w);       // from components in (x, y, z, w) order
Quat euler(const Vec3& degrees);                         // z, then x, then y
Vec3 eulerAngles(const Quat& q);                         // each angle in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);         // left-handed: +90 about y turns +z into +x
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0)); // z along forward, y towards up
Vec3 rotate(const Quat& q, const Vec3& v);
Vec3 rightAxis(const Quat& q);                           // rotated +x
Vec3 upAxis(const Quat& q);                              // rotated +y
Vec3 forwardAxis(const Quat& q);                         // rotated +z
float angleBetween(const Quat& a, const Quat& b);        // degrees, 0..180
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);
float repeatDegrees(float degrees);                      // into [0, 360)
float deltaAngle(float from, float to);                  // shortest signed difference, (-180, 180]

} // namespace ds
