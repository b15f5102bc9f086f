/*
 * Checks mesh geometry: the built-in shapes made from references such as box:1,2,3, and what
 * setGeometry accepts, computes and refuses. The shape table compares sizes and counts and passes
 * each mesh to a helper that checks triangle winding against the vertex normals. The later tests
 * build meshes from a hand-written triangle and follow the version number, the computed normals
 * and the bounds.
 */
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

#include <set>

namespace ds {
namespace {

// Every triangle must wind clockwise seen from the side its vertex normals point to.
void expectWindingMatchesNormals(const Mesh& mesh) {
    for (size_t s = 0; s < mesh.submeshCount(); ++s) {
        const auto& t = mesh.triangles(s);
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product points to the side from which the corners run clockwise: (0,0,0),
            // (0,1,0), (1,0,0) gives (0,0,-1). Its dot with each corner normal must be above zero,
            // so a triangle without area fails as well.
            const Vec3 face = glm::cross(mesh.vertices()[t[i + 1]] - mesh.vertices()[t[i]],
                                         mesh.vertices()[t[i + 2]] - mesh.vertices()[t[i]]);
            for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, mesh.normals()[t[i + k]]), 0) << "triangle " << i / 3;
        }
    }
}

struct ShapeCase {
    const char* reference;
    Vec3 size;
    size_t vertices;
    size_t triangles;
};

TEST(BuiltinMesh, ShapesHaveTheirSizesCentredOnTheOriginWithOutwardFaces) {
    // A box has 6 faces of 4 corners, so 24 vertices, because faces with different normals cannot
    // share a corner; two triangles a face make 12. A single box size counts for all three axes,
    // and no size means 1.
    const ShapeCase cases[] = {
        {"box", {1, 1, 1}, 24, 12},
        {"box:0.9,2.1,0.04", {0.9f, 2.1f, 0.04f}, 24, 12},
        {"box:2", {2, 2, 2}, 24, 12},
        {"plane", {1, 0, 1}, 4, 2},
        {"plane:4,3", {4, 0, 3}, 4, 2},
        {"quad:2,1", {2, 1, 0}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        std::string error;
        auto mesh = makeBuiltinMesh(c.reference, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_EQ(mesh->name, c.reference);
        expectNear(mesh->bounds().size(), c.size);
        expectNear(mesh->bounds().center, Vec3(0));
        EXPECT_EQ(mesh->vertices().size(), c.vertices);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        EXPECT_EQ(mesh->uvs().size(), c.vertices);
        expectWindingMatchesNormals(*mesh);
    }
}

TEST(BuiltinMesh, BoxFacesPointAlongEachAxisAndPlaneAndQuadFaceTheirSide) {
    std::string error;
    auto box = makeBuiltinMesh("box:0.9,2.1,0.04", error);
    std::set<std::tuple<int, int, int>> normals;
    // The casts drop fractions, so a component of 0.9999 would count as 0; the six entries rely on
    // exact axis normals.
    for (const Vec3& n : box->normals()) normals.insert({int(n.x), int(n.y), int(n.z)});
    EXPECT_EQ(normals.size(), 6u);
    // the front of the door faces -z, and its uvs run left to right across it
    for (size_t i = 0; i < box->vertices().size(); ++i) {
        if (box->normals()[i] != Vec3(0, 0, -1)) continue;
        EXPECT_FLOAT_EQ(box->uvs()[i].x, box->vertices()[i].x < 0 ? 0.0f : 1.0f);
    }
    EXPECT_EQ(makeBuiltinMesh("plane", error)->normals()[0], Vec3(0, 1, 0));
    EXPECT_EQ(makeBuiltinMesh("quad", error)->normals()[0], Vec3(0, 0, -1));
}

TEST(BuiltinMesh, MalformedReferencesAreRefused) {
    // Zero, negative, empty and non-numeric sizes are refused, as is 1e40, which does not fit a
    // float. A box takes one or three sizes, and boxy shows that starting with a shape's name is
    // not enough.
    for (const char* reference : {"box:", "box:1,2", "box:1,2,3,4", "box:0,1,1", "box:-1", "box:a,b,c", "box:1,,2",
                                  "box:1e40", "plane:1,2,3", "sphere:1", "boxy", ""}) {
        SCOPED_TRACE(reference);
        std::string error;
        EXPECT_FALSE(makeBuiltinMesh(reference, error));
        EXPECT_NE(error.find("MESH: '"), std::string::npos) << error;
    }
    EXPECT_TRUE(isBuiltinMeshReference("box:1,2,3"));
    EXPECT_FALSE(isBuiltinMeshReference("meshes/box.obj"));
}

TEST(Mesh, InvalidGeometryIsRefusedAndChangesNothing) {
    struct Case {
        std::vector<Vec3> normals;
        std::vector<Vec2> uvs;
        std::vector<std::vector<uint32_t>> submeshes;
        const char* error;
    };
    const std::vector<Vec3> tri = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const Case cases[] = {
        {{{0, 0, 1}}, {}, {{0, 1, 2}}, "1 normals for 3 vertices"},
        {{}, {{0, 0}, {1, 1}}, {{0, 1, 2}}, "2 uvs for 3 vertices"},
        {{}, {}, {{0, 1, 2, 0}}, "submesh 0 has 4 indices, not a multiple of 3"},
        {{}, {}, {{0, 1, 2}, {0, 1, 3}}, "submesh 1 uses vertex 3 of 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Mesh mesh;
        const uint64_t version = mesh.version();
        // setGeometry returns the error text, or an empty string on success.
        EXPECT_EQ(mesh.setGeometry(tri, c.normals, c.uvs, c.submeshes), c.error);
        EXPECT_TRUE(mesh.vertices().empty());
        EXPECT_EQ(mesh.version(), version);
    }
}

TEST(Mesh, GeometryChangesGiveVersionsNoOtherMeshHas) {
    Mesh a, b;
    std::set<uint64_t> seen = {a.version(), b.version()};
    const std::vector<Vec3> tri = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    ASSERT_EQ(a.setGeometry(tri, {}, {}, {{0, 1, 2}}), "");
    // insert gives false in second for a value already present, so each change must yield a
    // version seen on neither mesh.
    EXPECT_TRUE(seen.insert(a.version()).second);
    a.recalculateNormals();
    EXPECT_TRUE(seen.insert(a.version()).second);
    ASSERT_EQ(b.setGeometry(tri, {}, {}, {{0, 1, 2}}), "");
    EXPECT_TRUE(seen.insert(b.version()).second);
}

TEST(Mesh, ComputedNormalsFaceTheSideSeeingClockwiseTriangles) {
    // (0,0) (0,1) (1,0) is clockwise to a viewer at -z looking along +z
    Mesh mesh;
    // Empty normals are computed and empty uvs become (0, 0) for each vertex. The fourth vertex
    // belongs to no triangle but still counts for the bounds, hence the maximum of 5.
    ASSERT_EQ(mesh.setGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}}, {}, {}, {{0, 1, 2}}), "");
    for (int i = 0; i < 3; ++i) expectNear(mesh.normals()[i], Vec3(0, 0, -1));
    expectNear(mesh.normals()[3], Vec3(0, 1, 0)); // a vertex no triangle uses
    EXPECT_EQ(mesh.uvs(), std::vector<Vec2>(4, Vec2(0, 0)));
    expectNear(mesh.bounds().min(), Vec3(0));
    expectNear(mesh.bounds().max(), Vec3(5));
    // A submesh index past the end gives an empty list.
    EXPECT_TRUE(mesh.triangles(1).empty());
}

} // namespace
} // namespace ds
