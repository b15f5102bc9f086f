/*
 * Normalises a ray's direction, so distances along it are world lengths.
 */
#include "platform/math/Ray.h"

namespace ds {

// The length check avoids a division by zero, which would fill the direction with NaN.
Ray::Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : Vec3(0)) {}

} // namespace ds
