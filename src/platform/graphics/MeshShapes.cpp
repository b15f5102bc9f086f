/*
 * Builds box, plane and quad meshes, either from sizes directly or from a text reference such as
 * "box:0.9,2.1,0.04". A reference is split at its first colon: the head picks an entry of kShapes,
 * the rest is parsed into sizes, and the matching make function is called. Those functions
 * describe a shape as a list of faces, and each face becomes four vertices and two triangles.
 */
#include "platform/graphics/MeshShapes.h"

#include "platform/text/FloatChars.h"

#include <cmath>
#include <vector>

namespace ds {

namespace {

// Both vectors are axis-aligned unit vectors at right angles; addFace relies on this when it
// scales corners by half.
struct Face {
    Vec3 normal;
    Vec3 up;
};

// Adds one rectangle of the given half sizes (along the face's right, up and normal axes).
void addFace(const Face& f, const Vec3& half, std::vector<Vec3>& v, std::vector<Vec3>& n, std::vector<Vec2>& uv,
             std::vector<uint32_t>& tris) {
    const Vec3 right = glm::cross(f.up, -f.normal); // seen from outside, looking along -normal
    const auto base = static_cast<uint32_t>(v.size());
    // Bottom left, top left, top right, bottom right as seen from outside, so 0-1-2 and 0-2-3 wind
    // clockwise.
    const Vec3 corners[4] = {-right - f.up, -right + f.up, right + f.up, right - f.up};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        // Each component is -1 or 1 before scaling. For a box of 0.9, 2.1, 0.04 the first corner
        // of the -z face is (-1, -1, -1) * half = (-0.45, -1.05, -0.02).
        v.push_back((f.normal + corners[i]) * half);
        n.push_back(f.normal);
        uv.push_back(uvs[i]);
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) tris.push_back(base + k);
}

std::shared_ptr<Mesh> makeFaces(std::initializer_list<Face> faces, const Vec3& half) {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> tris;
    for (const Face& f : faces) addFace(f, half, v, n, uv, tris);
    auto mesh = std::make_shared<Mesh>();
    // addFace adds as many normals and uvs as vertices and indexes only those, so the checks in
    // setGeometry hold.
    mesh->setGeometry(std::move(v), std::move(n), std::move(uv), {std::move(tris)});
    return mesh;
}

// "0.9,2.1,0.04" into numbers; false when a part is not a positive finite number.
bool parseSizes(std::string_view text, std::vector<float>& out) {
    out.clear();
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        float value = 0;
        const auto [end, ec] = floatFromChars(part.data(), part.data() + part.size(), value);
        // The whole part must be used up, so "2x" is refused, and so is the empty part after the
        // comma in "2,".
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value) || value <= 0) return false;
        out.push_back(value);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

struct ShapeKind {
    std::string_view name;
    size_t sizeCount;
};
// A shape added here also needs its own branch in makeBuiltinMesh, where the final else builds a
// quad for any name not matched before it.
constexpr ShapeKind kShapes[] = {{"box", 3}, {"plane", 2}, {"quad", 2}};

const ShapeKind* shapeOf(std::string_view reference) {
    const std::string_view head = reference.substr(0, reference.find(':'));
    for (const ShapeKind& s : kShapes)
        if (head == s.name) return &s;
    return nullptr;
}

} // namespace

std::shared_ptr<Mesh> makeBoxMesh(const Vec3& size) {
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Faces share no vertices: 24 in all, so each side keeps its own flat normal and full 0 to 1
    // uvs.
    return makeFaces({{-z, y}, {z, y}, {-x, y}, {x, y}, {y, z}, {-y, -z}}, size * 0.5f);
}

std::shared_ptr<Mesh> makePlaneMesh(const Vec2& size) {
    // The zero half height cancels the offset along the normal, leaving the plane at y = 0.
    return makeFaces({{Vec3(0, 1, 0), Vec3(0, 0, 1)}}, Vec3(size.x, 0, size.y) * 0.5f);
}

std::shared_ptr<Mesh> makeQuadMesh(const Vec2& size) {
    return makeFaces({{Vec3(0, 0, -1), Vec3(0, 1, 0)}}, Vec3(size.x, size.y, 0) * 0.5f);
}

// Looks at the name alone: "box:abc" counts as a reference here, and makeBuiltinMesh then reports
// its sizes.
bool isBuiltinMeshReference(std::string_view reference) { return shapeOf(reference) != nullptr; }

std::shared_ptr<Mesh> makeBuiltinMesh(std::string_view reference, std::string& error) {
    const ShapeKind* shape = shapeOf(reference);
    if (!shape) {
        error = "MESH: '" + std::string(reference) + "' is not a built-in shape (box, plane, quad)";
        return nullptr;
    }
    std::vector<float> sizes(shape->sizeCount, 1.0f);
    if (const size_t colon = reference.find(':'); colon != std::string_view::npos) {
        std::vector<float> given;
        if (!parseSizes(reference.substr(colon + 1), given) || (given.size() != 1 && given.size() != shape->sizeCount)) {
            error = "MESH: '" + std::string(reference) + "' needs 1 or " + std::to_string(shape->sizeCount) +
                    " positive sizes separated by commas";
            return nullptr;
        }
        // One number fills every size, so "plane:4" is 4 by 4; "box:1,2" was refused above, being
        // neither one size nor three.
        sizes = given.size() == 1 ? std::vector<float>(shape->sizeCount, given[0]) : given;
    }
    std::shared_ptr<Mesh> mesh;
    if (shape->name == "box") mesh = makeBoxMesh(Vec3(sizes[0], sizes[1], sizes[2]));
    else if (shape->name == "plane") mesh = makePlaneMesh(Vec2(sizes[0], sizes[1]));
    else mesh = makeQuadMesh(Vec2(sizes[0], sizes[1]));
    mesh->name = std::string(reference);
    return mesh;
}

} // namespace ds
