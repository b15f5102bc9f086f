#pragma once
// A surface the AR tracking has found in the room: the floor, or a wall. Extents are those of the
// whole surface once it is found; walls stand on the floor.
#include "platform/math/Math.h"

namespace ds {

enum class PlaneKind { Floor, Wall };

const char* planeKindName(PlaneKind kind); // "floor", "wall"

struct TrackedPlane {
    int id = 0;                  // the floor is 0, walls count up from 1 in the order found
    PlaneKind kind = PlaneKind::Floor;
    Vec3 center{0, 0, 0};        // world; a wall's centre is halfway up
    Vec3 normal{0, 1, 0};        // out of the surface, into the room
    Vec3 right{1, 0, 0};         // along the surface; horizontal, to the right when facing the surface
    Vec2 size{0, 0};             // along right, then along the other axis (up for a wall)

    Vec3 up() const { return glm::cross(right, normal); } // the second axis: up a wall, ahead on the floor
    // Where the point lies on the surface, in metres from the centre along right and up().
    Vec2 surfacePoint(const Vec3& world) const;
    // The point, projected onto the surface, lies inside its extent, at least margin from its edges.
    bool contains(const Vec3& world, float margin = 0) const;
};

} // namespace ds
