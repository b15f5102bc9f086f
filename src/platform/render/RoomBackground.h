#pragma once
// The simulated room the phone's camera "sees": floor, walls and ceiling drawn behind everything
// else a camera shows, as a camera feed would be. Put it on the AR camera's object.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ds {

class Texture;
class TypeRegistry;
struct SimulatedRoom;

// Room geometry in world space: the tracked floor is the plane y = 0; the phone starts above the
// origin, and the room stretches ahead of it.
struct RoomShape {
    static RoomShape of(const SimulatedRoom& room); // in the default colours
    float width = 4.0f;        // along x, centred on x = 0
    float depth = 5.0f;        // along z, centred on centerZ
    float height = 2.6f;       // floor to ceiling
    float centerZ = 1.0f;
    Color floorColor{0.62f, 0.47f, 0.33f, 1};  // oak boards
    Color wallColor{0.90f, 0.88f, 0.84f, 1};
    Color ceilingColor{0.96f, 0.96f, 0.95f, 1};
    float boardWidth = 0.18f;                  // floor boards along z, metres

    bool operator==(const RoomShape&) const = default;
    // Inside the walls, floor and ceiling, at least margin away from each.
    bool contains(const Vec3& point, float margin = 0) const;
};

// The room as the device profile (Application::device()) describes it, in this component's colours;
// or a photo of the user's own room, which then fills the view in its place.
class RoomBackground : public Component {
public:
    Color floorColor{0.62f, 0.47f, 0.33f, 1};
    Color wallColor{0.90f, 0.88f, 0.84f, 1};
    Color ceilingColor{0.96f, 0.96f, 0.95f, 1};
    float boardWidth = 0.18f;

    // runtime
    std::shared_ptr<Texture> photo; // shown instead of the kept room photo (keptRoomPhoto) when set

    RoomShape shape() const;
    std::shared_ptr<Texture> shownPhoto() const; // photo, else the kept one; null: the simulated room
};

// The part of a photo (uv 0..1) that fills a view of the given size without distortion: all of the
// view covered, the photo's overhang cut evenly from both sides.
std::pair<Vec2, Vec2> coverUvRect(int photoWidth, int photoHeight, int viewWidth, int viewHeight);

struct MeshData;

// The room's surfaces as meshes with normals facing into the room; uvs in metres (floor boards
// repeat along them).
MeshData roomFloorMesh(const RoomShape& room);
MeshData roomWallsMesh(const RoomShape& room); // the four walls
MeshData roomCeilingMesh(const RoomShape& room);
MeshData roomSkirtingMesh(const RoomShape& room); // a strip along the foot of the walls
// RGBA pixels (top row first) of floor boards covering floorTileMetres() square, with seams and
// staggered joints; tinted by the floor colour when drawn.
inline constexpr int kFloorTexturePixels = 256;
float floorTileMetres(const RoomShape& room); // four boards wide
std::vector<uint8_t> floorBoardPixels();

void registerRoomBackground(TypeRegistry& r);

} // namespace ds
