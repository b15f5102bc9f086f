/*
 * Parses short OBJ texts and two shipped meshes, then checks the resulting vertices, submeshes,
 * normals and error messages. The parser mirrors x to change handedness, which is why expected
 * bounds have negative x for positive input and why several checks compare winding with normals.
 * Each failing input must give no mesh and one exact message.
 */
#include "platform/graphics/ObjLoader.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ds {
namespace {

// A file that cannot be opened yields an empty string, not an error, so callers have to check for
// that. Binary mode leaves line endings as they are in the file.
std::string readAsset(const std::string& relative) {
    std::ifstream in(std::filesystem::path(DOORSIGHT_ASSET_DIR) / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The vertex count is the number of distinct corners, meaning combinations of position, uv and
// normal, and not the number of v lines.
struct ObjCase {
    const char* name;
    const char* text;
    size_t vertices;
    std::vector<size_t> trianglesPerSubmesh;
    Vec3 min, max; // after mirroring x
};

TEST(ObjLoader, ReadsFacesCornersAndMaterialGroups) {
    // In the case of shared corners, six corners name five combinations: 3/1/1 occurs twice, while
    // 1/1/1 and 1/2/1 differ in uv and stay apart. In the material case the second use of wood
    // joins the first, giving two triangles for wood and one for glass. Index -3 after three
    // vertices means the first.
    const ObjCase cases[] = {
        {"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, {1}, {-1, 0, 0}, {0, 1, 0}},
        {"quad fanned", "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nf 1 2 3 4\n", 4, {2}, {-2, 0, 0}, {0, 1, 0}},
        {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 3, {1}, {-1, 0, 0}, {0, 1, 0}},
        {"corners shared by uv and normal",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\nvn 0 1 0\n"
         "f 1/1/1 2/1/1 3/1/1\nf 1/2/1 3/1/1 4/2/2\n",
         5, {2}, {-1, 0, 0}, {0, 1, 0}},
        {"normals without uvs", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", 3, {1}, {-1, 0, 0}, {0, 1, 0}},
        {"materials in order of first use",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nusemtl wood\nf 1 2 3\nusemtl glass\nf 1 2 4\nusemtl wood\nf 1 3 4\n",
         4, {2, 1}, {-1, 0, 0}, {0, 1, 1}},
        {"faces before the first material, unused material dropped",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl empty\nusemtl metal\nf 3 2 1\n", 3, {1, 1}, {-1, 0, 0}, {0, 1, 0}},
        {"comments, CRLF, other statements",
         "# made by hand\r\nmtllib door.mtl\r\no Door\r\ng leaf\r\ns off\r\nv 0 0 0 # origin\r\nv 1 0 0\r\nv 0 1 0\r\n"
         "\r\n   f 1 2 3   \r\nl 1 2\r\n",
         3, {1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto mesh = parseObj(c.text, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_EQ(mesh->vertices().size(), c.vertices);
        // Stops here on a mismatch, because the loop below asks for submeshes by number.
        ASSERT_EQ(mesh->submeshCount(), c.trianglesPerSubmesh.size());
        for (size_t s = 0; s < c.trianglesPerSubmesh.size(); ++s)
            EXPECT_EQ(mesh->triangles(s).size() / 3, c.trianglesPerSubmesh[s]) << "submesh " << s;
        expectNear(mesh->bounds().min(), c.min);
        expectNear(mesh->bounds().max(), c.max);
    }
}

TEST(ObjLoader, ModelLooksAsAuthoredAfterTheHandednessChange) {
    // counter-clockwise seen from +z in the file: its front faces +z, and still does
    std::string error;
    // Mirrored, the corners are (0,0,0), (-1,0,0), (0,1,0), whose cross product in file order
    // points to -z. Expecting +z therefore shows that the winding is turned round along with the
    // mirroring.
    auto computed = parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nf 1/1 2/1 3/1\n", error);
    ASSERT_TRUE(computed) << error;
    for (const Vec3& n : computed->normals()) expectNear(n, Vec3(0, 0, 1));
    EXPECT_EQ(computed->uvs()[0], Vec2(0.25f, 0.75f));
    // given normals are mirrored with the positions and made unit length
    auto given = parseObj("v 0 0 0\nv 0 1 0\nv 0 0 1\nvn 2 0 0\nf 1//1 2//1 3//1\n", error);
    ASSERT_TRUE(given) << error;
    for (const Vec3& n : given->normals()) expectNear(n, Vec3(-1, 0, 0));
    // the winding agrees with the mirrored normal
    const auto& v = given->vertices();
    const auto& t = given->triangles(0);
    // These positions have x 0 and do not change when mirrored, but the normal flips to -x. The
    // cross product agrees with it only if the corner order was reversed.
    EXPECT_GT(glm::dot(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]), given->normals()[0]), 0);
}

TEST(ObjLoader, ReportsTheLineAndWhatIsWrong) {
    // Indices count from 1 and are checked against what was read above the face, so 0 is refused
    // and 9 fails after three vertices. Long input is shortened to 57 characters plus three dots,
    // 60 in all. A file without faces has no line to blame, so its message has no line number.
    const std::pair<std::string, std::string> cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "OBJ: line 4: vertex '9' is not one of the 3 vertices so far"},
        {"v 0 0\n", "OBJ: line 1: v needs three numbers"},
        {"v 0 0 zero\n", "OBJ: line 1: v needs three numbers"},
        {"vn 0 1\n", "OBJ: line 1: vn needs three numbers"},
        {"vt\n", "OBJ: line 1: vt needs one or two numbers"},
        // these were reported as missing numbers, or 1e38 was taken and gave NaN normals
        {"v 0 1e38 0\n", "OBJ: line 1: v: '1e38' is out of range (at most 1e6 either way)"},
        {"vn 0 1e99 0\n", "OBJ: line 1: vn: '1e99' is out of range (at most 1e6 either way)"},
        {"vt 0 -2e6\n", "OBJ: line 1: vt: '-2e6' is out of range (at most 1e6 either way)"},
        {"v nan 0 0\n", "OBJ: line 1: v: 'nan' is not a finite number"},
        {"vn 0 -inf 0\n", "OBJ: line 1: vn: '-inf' is not a finite number"},
        {"v 0 0 " + std::string(100'000, '9') + "\n", "OBJ: line 1: v: '" + std::string(57, '9') + "...' is out of range (at most 1e6 either way)"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "OBJ: line 3: a face needs at least three corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "OBJ: line 4: vertex '0' is not one of the 3 vertices so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/2 2 3\n", "OBJ: line 4: uv '2' is not one of the 0 uvs so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2 3\n", "OBJ: line 4: normal '1' is not one of the 0 normals so far"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n", "OBJ: line 4: face corner has more than three parts"},
        {"# nothing\nv 0 0 0\n", "OBJ: the file has no faces"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(parseObj(text, error));
        EXPECT_EQ(error, message);
    }
}

TEST(ObjLoader, NormalsOfTheLargestCoordinatesStayFinite) {
    std::string error;
    // The same triangle is listed with both windings, so at a shared corner the two face normals
    // are opposite and a plain sum would be zero. The edges of 2e6 give cross products around
    // 4e12. Every normal must still come out with length 1.
    const auto mesh = parseObj("v 1e6 1e6 -1e6\nv -1e6 -1e6 1e6\nv 1e6 -1e6 1e6\nf 1 2 3\nf 1 3 2\n", error);
    ASSERT_TRUE(mesh) << error;
    for (const Vec3& n : mesh->normals())
        EXPECT_NEAR(glm::length(n), 1, 1e-5f) << n.x << " " << n.y << " " << n.z;
}

TEST(ObjLoader, ShippedMeshesLoad) {
    for (const char* file : {"meshes/handle.obj", "meshes/ring.obj"}) {
        SCOPED_TRACE(file);
        const std::string text = readAsset(file);
        ASSERT_FALSE(text.empty());
        std::string error;
        auto mesh = parseObj(text, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_GT(mesh->triangleCount(), 0u);
    }
    std::string error;
    // The loop above has already ended the test if this mesh does not parse, so the pointer is
    // used without another check.
    auto ring = parseObj(readAsset("meshes/ring.obj"), error);
    for (const Vec3& n : ring->normals()) expectNear(n, Vec3(0, 1, 0)); // lies on the floor facing up
    EXPECT_NEAR(ring->bounds().size().x, 1.24f, 1e-3f);
}

} // namespace
} // namespace ds
