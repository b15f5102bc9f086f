/*
 * Checks the geometry that makeLeaf, makeHardware and makeRail build from short text codes such as
 * "glass:4" or "bar:300". A mesh first goes through a shared soundness check, and its bounds are
 * then held against the leaf constants. Lengths are in metres, the floor is y = 0 and a door's
 * front faces -z. Codes that mean nothing must be refused with a problem to report, and the last
 * test sends a leaf through OBJ text and the engine's own loader.
 */
#include "DoorModels.h"
#include "ObjWriter.h"

#include "platform/graphics/ObjLoader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ds::content {
namespace {

// A failing ASSERT returns from this helper alone, so the caller still goes on with its own
// checks. The normals must match the vertices in number before the triangle loop may index them.
void expectSoundGeometry(const Mesh& mesh, const std::string& what) {
    ASSERT_GT(mesh.triangleCount(), 0u) << what;
    ASSERT_EQ(mesh.normals().size(), mesh.vertices().size()) << what;
    for (const Vec3& n : mesh.normals()) {
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << what;
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    }
    // every triangle faces the way its normal says, so lighting and any culling agree
    for (size_t s = 0; s < mesh.submeshCount(); ++s) {
        const std::vector<uint32_t>& t = mesh.triangles(s);
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vec3 a = mesh.vertices()[t[i]], b = mesh.vertices()[t[i + 1]], c = mesh.vertices()[t[i + 2]];
            // The cross product points to the side from which the corners run counter-clockwise.
            // With a = (0,0,0), b = (1,0,0), c = (0,1,0) it is (0,0,1): a normal of (0,0,1) gives
            // 1 and passes, (0,0,-1) gives -1 and fails. A triangle without area gives 0 and
            // passes too.
            ASSERT_GE(glm::dot(glm::cross(b - a, c - a), mesh.normals()[t[i]]), 0.0f) << what << " triangle " << i / 3;
        }
    }
}

struct LeafCase {
    const char* text; // as the door table writes it
    // 0 means the door names no width: "glass:2" with 0 is expected to end up as r20, while leaves
    // without glazing rods carry no width in their stem.
    int rodWidth;
    const char* stem;
    size_t materials; // paint, then glass / metal / lead as the leaf has them
};

class LeafTest : public testing::TestWithParam<LeafCase> {};

TEST_P(LeafTest, StandsOnTheFloorCentredWithTheLeafSizeAndSoundNormals) {
    const LeafCase& c = GetParam();
    std::string error;
    const auto design = parseLeafDesign(c.text, c.rodWidth, error);
    ASSERT_TRUE(design) << error;
    EXPECT_EQ(design->stem(), c.stem);
    const Model model = makeLeaf(*design);
    expectSoundGeometry(*model.mesh, c.text);
    EXPECT_EQ(model.materials.size(), c.materials);
    EXPECT_EQ(model.mesh->submeshCount(), model.materials.size());
    // Paint has to come first, because the code below takes submesh 0 for the painted leaf.
    EXPECT_EQ(model.materials.front(), "materials/doorPaint.json");

    // the painted leaf itself, without glass or rail
    Bounds leaf = Bounds::fromMinMax(model.mesh->vertices()[model.mesh->triangles(0)[0]],
                                     model.mesh->vertices()[model.mesh->triangles(0)[0]]);
    // The box starts at a painted vertex, not at the origin: a box begun at zero would take in the
    // floor and hide that a sliding leaf hangs above it.
    for (uint32_t i : model.mesh->triangles(0)) leaf.encapsulate(model.mesh->vertices()[i]);
    EXPECT_NEAR(leaf.center.x, 0, 1e-5f);
    EXPECT_NEAR(leaf.center.z, 0, 1e-5f);
    EXPECT_NEAR(leaf.size().x, kLeafWidth, 1e-5f);
    // The depth may differ by up to 15 mm, while width and height have to match to a hundredth of
    // a millimetre.
    EXPECT_NEAR(leaf.size().z, kLeafThickness, 0.015f);
    EXPECT_NEAR(leaf.max().y, kLeafHeight, 1e-5f);
    const Bounds b = model.mesh->bounds();
    if (design->kind == LeafKind::Sliding) {
        EXPECT_GT(leaf.min().y, 0) << "a sliding leaf hangs clear of the floor";
        EXPECT_LT(leaf.min().y, 0.015f);
        EXPECT_GT(b.max().y, kLeafHeight) << "the rail runs above the leaf";
        EXPECT_GT(b.size().x, kLeafWidth) << "and past both its sides";
    } else {
        EXPECT_NEAR(b.min().y, 0, 1e-5f) << "the origin is on the floor";
        // Compared exactly: on a leaf that does not slide, glass and lead may not reach past the
        // sides of the paint.
        EXPECT_EQ(b.size().x, leaf.size().x);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeafTest,
                         testing::Values(LeafCase{"flat", 0, "flat", 1}, LeafCase{"panels:3", 0, "panels3", 1},
                                         LeafCase{"grooves:7", 0, "grooves7", 1},
                                         // the rod width is part of the model: doors with other rods get other tiles
                                         LeafCase{"glass:4", 40, "glass4-r40", 2}, LeafCase{"glass:2", 0, "glass2-r20", 2},
                                         LeafCase{"leaded:3", 0, "leaded3", 3}, LeafCase{"sliding", 0, "sliding", 2}));

TEST(LeafDesignTest, RejectsWhatIsNoLeaf) {
    // In turn: no text, a count on a kind that takes none, a missing count, counts out of range at
    // both ends, a count that is no number, an unknown kind, and again a count too many.
    for (const char* text : {"", "flat:2", "panels", "panels:0", "panels:21", "glass:x", "door", "sliding:1"}) {
        std::string error;
        EXPECT_FALSE(parseLeafDesign(text, 0, error)) << text;
        // The message must quote the refused text. An empty string would be found in whatever
        // message came back, so for that case the word "leaf" is looked for instead.
        EXPECT_NE(error.find(text[0] ? text : "leaf"), std::string::npos) << error;
    }
}

TEST(LeafDesignTest, RodsFollowTheRodWidth) {
    std::string error;
    const Bounds narrow = makeLeaf(*parseLeafDesign("glass:1", 20, error)).mesh->bounds();
    const Model wide = makeLeaf(*parseLeafDesign("glass:1", 40, error));
    const Model narrowModel = makeLeaf(*parseLeafDesign("glass:1", 20, error));
    EXPECT_EQ(narrow, wide.mesh->bounds()) << "rods stay inside the frame";
    // the one rod sits across the middle of the glass: its paint there grows with the width
    auto paintNearMiddle = [](const Mesh& m) {
        float top = 0;
        for (uint32_t i : m.triangles(0)) {
            const Vec3 v = m.vertices()[i];
            // The window keeps clear of the frame: 0.35 to either side of the centre leaves out
            // the stiles, and heights from 1.0 to 1.4 leave out the top and bottom. What remains
            // is the rod, so the result is its upper edge.
            if (std::abs(v.x) < 0.35f && v.y > 1.0f && v.y < 1.4f) top = std::max(top, v.y);
        }
        return top;
    };
    EXPECT_GT(paintNearMiddle(*wide.mesh), paintNearMiddle(*narrowModel.mesh));
}

struct HardwareCase {
    const char* shape;
    float minLength; // along the longest axis, metres
    float reach;     // at least this far out of the door's front
};

class HardwareTest : public testing::TestWithParam<HardwareCase> {};

TEST_P(HardwareTest, MeetsTheDoorAtItsOriginAndReachesOutToTheFront) {
    const auto mesh = makeHardware(GetParam().shape);
    ASSERT_TRUE(mesh);
    expectSoundGeometry(*mesh, GetParam().shape);
    const Bounds b = mesh->bounds();
    // The front is -z, so reaching out means a low minimum: a lever with reach 0.06 needs vertices
    // at z = -0.06 or beyond.
    EXPECT_LE(b.min().z, -GetParam().reach) << "stands out of the door's front";
    EXPECT_LE(b.max().z, 0.0101f) << "sinks no deeper than a recessed grip into the leaf";
    // The box's own centre is filled in for z, so this tests x and y alone.
    EXPECT_TRUE(b.contains({0, 0, b.center.z})) << "the origin lies on the item's axis";
    const Vec3 size = b.size();
    // Measured along whichever axis is longest, so an upright bar and a lever lying flat share one
    // rule. The number in a bar's code is its length in millimetres: "bar:300" must measure at
    // least 0.3.
    EXPECT_GE(std::max({size.x, size.y, size.z}), GetParam().minLength);
    // the back-face twin: the same mesh under a (1, 1, -1) scale at the mid-plane, behind the door
    const Bounds twin = b.transformed(glm::scale(Mat4(1), Vec3(1, 1, -1)));
    // The scale swaps the ends of the z range: an item from -0.06 to 0.01 becomes one from -0.01
    // to 0.06, so the limits checked above return with their signs turned.
    EXPECT_GT(twin.max().z, 0.001f);
    EXPECT_GE(twin.min().z, -0.0101f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HardwareTest,
                         testing::Values(HardwareCase{"lever", 0.13f, 0.06f}, HardwareCase{"leverSquare", 0.13f, 0.06f},
                                         // a recessed grip is nearly flush: only its rim stands out
                                         HardwareCase{"grip", 0.2f, 0.002f}, HardwareCase{"bar:300", 0.3f, 0.06f},
                                         HardwareCase{"bar:500", 0.5f, 0.06f}, HardwareCase{"rosette", 0.05f, 0.008f}));

TEST(HardwareShapeTest, UnknownShapesAreNamed) {
    for (const char* shape : {"knob", "bar:", "bar:50", "bar:abc", ""}) {
        EXPECT_FALSE(makeHardware(shape)) << shape;
        // Both functions have to agree: a shape that yields no mesh also yields a problem, and a
        // bar of valid length yields none.
        ASSERT_TRUE(hardwareShapeProblem(shape)) << shape;
    }
    EXPECT_FALSE(hardwareShapeProblem("bar:1200"));
}

TEST(RailTest, EveryProfileRunsAboveTheLeafAndBehindItsFront) {
    for (const char* profile : {"flat", "square", "round", "covered"}) {
        const auto mesh = makeRail(profile);
        ASSERT_TRUE(mesh) << profile;
        expectSoundGeometry(*mesh, profile);
        const Bounds b = mesh->bounds();
        EXPECT_GT(b.max().y, kLeafHeight) << profile;
        EXPECT_GT(b.min().y, kLeafHeight - 0.1f) << profile << ": hangers reach only the leaf's top";
        EXPECT_GE(b.size().x, 2 * kLeafWidth - 1e-4f) << profile << ": room to slide the leaf open";
        // The leaf is centred on z = 0, so its back face lies at half the thickness on the
        // positive side.
        EXPECT_GT(b.max().z, kLeafThickness / 2) << profile << ": mounted on the wall behind the leaf";
    }
    EXPECT_FALSE(makeRail("oval"));
    EXPECT_TRUE(railProblem("oval"));
}

TEST(ObjWriterTest, TheEngineReadsTheWrittenModelBackUnchanged) {
    std::string error;
    // A leaded leaf has three submeshes (paint, glass and lead), so the round trip also covers how
    // the triangles are divided among them.
    const Model model = makeLeaf(*parseLeafDesign("leaded:2", 0, error));
    const auto back = parseObj(objText(*model.mesh, "test"), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->submeshCount(), model.mesh->submeshCount());
    ASSERT_EQ(back->vertices().size(), model.mesh->vertices().size());
    for (size_t s = 0; s < back->submeshCount(); ++s) {
        const auto& a = model.mesh->triangles(s);
        const auto& b = back->triangles(s);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // same corners in the same winding
            const Vec3 d = model.mesh->vertices()[a[i]] - back->vertices()[b[i]];
            // Corners are compared through the index lists, so the loader may number the vertices
            // differently. The tolerance leaves room for decimals rounded in the text.
            ASSERT_LT(glm::length(d), 1e-4f) << "submesh " << s << " index " << i;
            ASSERT_LT(glm::length(model.mesh->normals()[a[i]] - back->normals()[b[i]]), 1e-4f);
        }
    }
}

} // namespace
} // namespace ds::content
