/*
 * Turns the simulated room's measurements into geometry, floor pixels and the crop of a room
 * photo. Sizes come from the device profile through RoomShape::of, while colours and board width
 * come from the component. The mesh functions all reduce the shape to the same axis-aligned box,
 * so floor, walls and ceiling meet at identical edges, and they append their faces through
 * addQuad. The floor's uvs and the board texture depend on each other: both assume four boards to
 * a tile.
 */
#include "platform/render/RoomBackground.h"

#include "platform/device/DeviceProfile.h"
#include "platform/image/RoomPhoto.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ds {

RoomShape RoomShape::of(const SimulatedRoom& room) {
    RoomShape r;
    r.width = room.width;
    r.depth = room.depth;
    r.height = room.height;
    // Puts the back wall at z = -behind: depth 5 and behind 1.5 give centre 1 and a room from -1.5
    // to 3.5.
    r.centerZ = room.depth / 2 - room.behind;
    return r;
}

RoomShape RoomBackground::shape() const {
    RoomShape r = RoomShape::of(Application::device().room);
    r.floorColor = floorColor;
    r.wallColor = wallColor;
    r.ceilingColor = ceilingColor;
    r.boardWidth = boardWidth;
    return r;
}

namespace {

// Appends the quad a, b, c, d facing along normal, with uvs from uvA (at a) to uvC (at c).
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 uvA, Vec2 uvC) {
    // Taken before the corners go in, so the indices stay right when several quads share a mesh.
    const uint32_t base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), 4, normal);
    m.uvs.insert(m.uvs.end(), {uvA, Vec2(uvC.x, uvA.y), uvC, Vec2(uvA.x, uvC.y)});
    // For each quad built here, (b - a) x (c - a) points against the normal; a new surface must
    // list its corners in the same sense to keep the winding uniform.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

struct Box {
    float x0, x1, y0, y1, z0, z1;
};

Box boxOf(const RoomShape& r) {
    return {-r.width / 2, r.width / 2, 0, r.height, r.centerZ - r.depth / 2, r.centerZ + r.depth / 2};
}

} // namespace

bool RoomShape::contains(const Vec3& p, float margin) const {
    const Box b = boxOf(*this);
    // The comparisons are strict, so a point exactly on a wall is outside even with margin 0.
    return p.x > b.x0 + margin && p.x < b.x1 - margin && p.y > b.y0 + margin && p.y < b.y1 - margin &&
           p.z > b.z0 + margin && p.z < b.z1 - margin;
}

float floorTileMetres(const RoomShape& room) { return room.boardWidth * 4; }

MeshData roomFloorMesh(const RoomShape& room) {
    MeshData m;
    const Box b = boxOf(room);
    const float tile = floorTileMetres(room);
    // One texture repeat per tile, counted from the world origin: boards of 0.18 m make a 0.72 m
    // tile, so a 4 m wide floor has u from about -2.78 to 2.78.
    addQuad(m, {b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y0, b.z1}, {b.x0, b.y0, b.z1}, {0, 1, 0},
            Vec2(b.x0, b.z0) / tile, Vec2(b.x1, b.z1) / tile);
    return m;
}

MeshData roomWallsMesh(const RoomShape& room) {
    MeshData m;
    const Box b = boxOf(room);
    addQuad(m, {b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}, {0, 0, -1},
            {b.x0, b.y0}, {b.x1, b.y1}); // ahead
    addQuad(m, {b.x1, b.y0, b.z0}, {b.x0, b.y0, b.z0}, {b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {0, 0, 1},
            {b.x0, b.y0}, {b.x1, b.y1}); // behind
    addQuad(m, {b.x0, b.y0, b.z0}, {b.x0, b.y0, b.z1}, {b.x0, b.y1, b.z1}, {b.x0, b.y1, b.z0}, {1, 0, 0},
            {b.z0, b.y0}, {b.z1, b.y1}); // left
    addQuad(m, {b.x1, b.y0, b.z1}, {b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {-1, 0, 0},
            {b.z0, b.y0}, {b.z1, b.y1}); // right
    return m;
}

MeshData roomSkirtingMesh(const RoomShape& room) {
    constexpr float kHeight = 0.08f, kInset = 0.012f;
    RoomShape inner = room;
    // Twice the inset because both sides move in, about an unchanged centre. In the plane of the
    // walls the strip would flicker against them.
    inner.width -= 2 * kInset;
    inner.depth -= 2 * kInset;
    inner.height = kHeight;
    return roomWallsMesh(inner);
}

MeshData roomCeilingMesh(const RoomShape& room) {
    MeshData m;
    const Box b = boxOf(room);
    addQuad(m, {b.x0, b.y1, b.z1}, {b.x1, b.y1, b.z1}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0}, {0, -1, 0},
            {b.x0, b.z0}, {b.x1, b.z1});
    return m;
}

std::vector<uint8_t> floorBoardPixels() {
    constexpr int n = kFloorTexturePixels;
    constexpr int boards = 4, boardPixels = n / boards;
    std::vector<uint8_t> pixels(size_t(n) * n * 4);
    std::mt19937 random(1234); // the same floor on every run
    std::uniform_real_distribution<float> shade(0.86f, 1.0f), grain(-0.03f, 0.03f);
    float boardShade[boards][2];
    for (auto& b : boardShade) b[0] = shade(random), b[1] = shade(random);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int board = x / boardPixels;
            // Joints across the boards, staggered from board to board.
            const int joint = (board * n * 3 / 8) % n;
            // Adding n keeps the remainder from going negative: y = 10 with joint 96 gives 170.
            const int along = (y - joint + n) % n;
            const bool seam = x % boardPixels == 0 || along == 0 || along == n / 2;
            float v = seam ? 0.55f : boardShade[board][along < n / 2 ? 0 : 1] + grain(random);
            v += 0.04f * std::sin(float(y) * 0.35f + float(board) * 1.7f); // long grain lines
            // Shade, grain and sine can add up to 1.07, which would not fit a byte without the
            // clamp.
            const uint8_t g = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            uint8_t* p = &pixels[(size_t(y) * n + x) * 4];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    return pixels;
}

std::shared_ptr<Texture> RoomBackground::shownPhoto() const { return photo ? photo : keptRoomPhoto(); }

std::pair<Vec2, Vec2> coverUvRect(int photoWidth, int photoHeight, int viewWidth, int viewHeight) {
    if (photoWidth <= 0 || photoHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return {Vec2(0), Vec2(1)};
    const float photoAspect = float(photoWidth) / float(photoHeight), viewAspect = float(viewWidth) / float(viewHeight);
    Vec2 shown(1); // the fraction of the photo's width and height in view
    // Just one axis is cropped. A 4000x3000 photo in a 1080x1920 view shows 0.5625 / 1.333 = 0.42
    // of its width, so u runs from about 0.29 to 0.71.
    if (photoAspect > viewAspect) shown.x = viewAspect / photoAspect;
    else shown.y = photoAspect / viewAspect;
    const Vec2 margin = (Vec2(1) - shown) / 2.0f;
    return {margin, Vec2(1) - margin};
}

void registerRoomBackground(TypeRegistry& r) {
    r.add<RoomBackground>("RoomBackground")
        .field("floorColor", &RoomBackground::floorColor)
        .field("wallColor", &RoomBackground::wallColor)
        .field("ceilingColor", &RoomBackground::ceilingColor)
        .field("boardWidth", &RoomBackground::boardWidth);
}

} // namespace ds
