/*
 * Tests the door in a wall in layers, from bare geometry to a running room. snapToWall and
 * frameSizesFor are checked on numbers alone; DoorScene then adds a catalogue, the opening, the
 * frame and the size choice; WallPlacementTest puts that door in a room with a camera and tracked
 * walls. Tests set the series' compatibility flags before load(), which activates the product, and
 * step the engine so that sizes and swings reach the objects. Catalogue sizes are in millimetres
 * and scene distances in metres, with the room on the -z side of an unmoved door.
 */
#include "catalogue/CatalogueScene.h"
#include "catalogue/DoorSizeChoice.h"
#include "placement/DoorDimensions.h"
#include "placement/DoorFrame.h"
#include "placement/DoorOpening.h"
#include "placement/ObjectSelectHandler.h"
#include "placement/WallPlacement.h"
#include "placement/WallSnap.h"
#include "platform/animation/Animator.h"
#include "platform/ar/ArTracking.h"
#include "platform/ar/FloorFinder.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/math/Bounds.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ds {
namespace {

// Both vectors are normalised, so their lengths do not matter, but neither may be zero. Rounding
// can push the dot product of parallel vectors just past 1, where acos gives NaN, hence the clamp.
float degreesBetween(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) / kDegToRad;
}

// The normal points into the room, right runs along the wall, and size.x is measured along it.
// With centres at 1.3 m, the 2.6 m height puts the lower edge on the floor at y = 0.
TrackedPlane wall(Vec3 center, Vec3 normal, Vec3 right, float length) {
    TrackedPlane p;
    p.id = 1;
    p.kind = PlaneKind::Wall;
    p.center = center;
    p.normal = normal;
    p.right = right;
    p.size = {length, 2.6f};
    return p;
}

// The door's front lies in the wall's surface, faces the room, stands on the floor, stays on the
// wall with its architrave clear of the corners, and has its hinges on the chosen side.
TEST(WallSnapTest, TheDoorSitsFlushUprightOnTheFloorInsideTheWall) {
    // Walls ahead, to the right, to the left and on the diagonal, so that swapped axes or a wrong
    // sign cannot pass by chance.
    const TrackedPlane walls[] = {wall({0, 1.3f, 3.5f}, {0, 0, -1}, {1, 0, 0}, 4),
                                  wall({2, 1.3f, 1}, {-1, 0, 0}, {0, 0, -1}, 5),
                                  wall({-2, 1.3f, 1}, {1, 0, 0}, {0, 0, 1}, 5),
                                  wall({0.3f, 1.3f, -1}, glm::normalize(Vec3(1, 0, 1)), glm::normalize(Vec3(-1, 0, 1)), 3)};
    const DoorFrameSizes frame = frameSizesFor({830, 2115});
    for (const TrackedPlane& w : walls)
        for (float along : {0.0f, 1.1f, -1.9f, 7.0f})
            for (bool hingeLeft : {true, false}) {
                // The tap is 1 cm off the surface and 0.4 m above the wall's centre, and neither
                // may show in the pose. At 7.0 it lies far past the end of every wall here, so the
                // door has to be brought back inside.
                const Vec3 tapped = w.center + w.right * along + w.normal * 0.01f + Vec3(0, 0.4f, 0);
                const auto pose = snapToWall(w, tapped, frame, hingeLeft);
                ASSERT_TRUE(pose);
                const std::string where = "wall " + std::to_string(w.center.x) + "," + std::to_string(w.center.z) +
                                          " along " + std::to_string(along);
                // wallSurfaceZ() is the depth, in the door's own coordinates, that should coincide
                // with the wall. Carried through the pose, such a point must have no distance left
                // to the wall's plane.
                const Vec3 front = pose->position + rotate(pose->rotation, Vec3(0, 0, frame.wallSurfaceZ()));
                EXPECT_NEAR(glm::dot(front - w.center, w.normal), 0, 0.001f) << where << ": flush";
                EXPECT_LT(degreesBetween(rotate(pose->rotation, Vec3(0, 0, -1)), w.normal), 0.5f) << where;
                EXPECT_NEAR(upAxis(pose->rotation).y, 1, 1e-5f) << where;
                EXPECT_NEAR(pose->position.y, 0, 0.001f) << where << ": on the floor";
                // The door centre's distance from the middle of the wall plus half the
                // architrave's width gives the outermost edge, whichever end it is nearer to.
                const float edge = std::abs(w.surfacePoint(pose->position).x) + frame.architraveOuter().x / 2;
                EXPECT_LE(edge, w.size.x / 2 - kWallCornerClearance + 1e-4f) << where << ": inside the wall";
                // Only taps with enough wall on both sides keep their place. On the 3 m wall a tap
                // at 1.1 leaves 1.5 - 1.1 = 0.4 m, less than half of the 0.896 m frame, so there
                // the door must shift.
                if (std::abs(along) < 1) {
                    EXPECT_NEAR(pose->along, along, 1e-4f) << where << ": where tapped";
                }
                // The hinge is half a leaf from the centre, 0.83 / 2 = 0.415 m, and negative means
                // to the left for someone facing the wall.
                const float hingeSide = glm::dot(pose->hinge - pose->position, w.right);
                EXPECT_NEAR(hingeSide, hingeLeft ? -0.415f : 0.415f, 1e-4f) << where << ": hinges seen from the room";
                EXPECT_NEAR(pose->hinge.y, 0, 1e-4f);
            }
    // The 0.896 m frame alone would leave 5.2 cm on each side of a 1 m wall, before the architrave
    // and the corner clearance are counted.
    EXPECT_FALSE(snapToWall(wall({0, 1.3f, 0}, {0, 0, -1}, {1, 0, 0}, 1.0f), {0, 1, 0}, frame, true))
        << "a metre of wall holds no door with its architrave";
}

// Widths grow on both sides, heights only at the top. For 830 x 2115 the inside is 830 + 2 * 3 =
// 836 by 2118, the outside 836 + 2 * 30 = 896 by 2148, and the opening 896 + 2 * 5 = 906 by 2153
// mm.
TEST(DoorFrameSizesTest, TheFrameAndTheWallOpeningFollowTheLeaf) {
    const struct {
        DoorSize leaf;
        Vec2 inner, outer, opening;
    } cases[] = {
        // 3 mm to the frame, 30 mm jambs and head, 5 mm fitting to the wall
        {{830, 2115}, {0.836f, 2.118f}, {0.896f, 2.148f}, {0.906f, 2.153f}},
        {{730, 2015}, {0.736f, 2.018f}, {0.796f, 2.048f}, {0.806f, 2.053f}},
        {{930, 2315}, {0.936f, 2.318f}, {0.996f, 2.348f}, {1.006f, 2.353f}},
    };
    for (const auto& c : cases) {
        const DoorFrameSizes f = frameSizesFor(c.leaf);
        EXPECT_NEAR(glm::length(f.frameInner() - c.inner), 0, 1e-5f) << c.leaf.width;
        EXPECT_NEAR(glm::length(f.frameOuter() - c.outer), 0, 1e-5f) << c.leaf.width;
        EXPECT_NEAR(glm::length(f.wallOpening() - c.opening), 0, 1e-5f) << c.leaf.width;
    }
}

// A door on its own in a scene with a series and a door of the catalogue: the door object, its
// mirrored model, the opening with its swinging object and leaf, the frame, the floor mark.
class DoorScene {
public:
    explicit DoorScene(bool rightHand = false) {
        // A right-hand door is the same model mirrored in x. The frame hangs beside the model
        // under the door object, so it is not mirrored with it.
        model->transform().setLocalScale(Vec3(rightHand ? -1.0f : 1.0f, 1, 1));
        opening->swing = swingAnimator;
        opening->leaf = &leafObject->transform();
        opening->floorMark = mark;
        mark->addComponent<MeshRenderer>();
        opening->seriesManager = c.manager;
        opening->sizes = sizes;
        sizes->seriesManager = c.manager;
        frame->door = opening;
        door = c.addDoor(serie, "Deur");
        door->width = 830;
        door->height = 2115;
        // Has to equal the name given to addSerie, as the two are matched by text.
        c.manager->initialSerie = "Serie";
    }
    // The product is activated only after the catalogue has loaded and had a step; the second step
    // lets the opening and the frame take its size. Tests must set the series' flags before
    // calling this.
    void load() {
        c.load(engine);
        engine.step();
        serie->activateProduct(door);
        engine.step();
    }
    // Counts a step as a sixtieth of a second, so 0.5 s is 30 steps. Rounding keeps a product just
    // below a whole number from losing a step.
    void run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) engine.step();
    }
    // Where a point of the modelled leaf (0.93 m wide, origin at its bottom centre) is in the world.
    Vec3 leafPoint(Vec3 p) const { return leafObject->transform().transformPoint(p); }

    // Declaration order is construction order here: the input needs the engine, and the objects
    // below need the scene inside c, so none of these may be moved down.
    ScopedApplication app{{}};
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    test::CatalogueScene c;
    Serie* serie = c.addSerie("Serie");
    Product* door = nullptr;
    DoorSizeChoice* sizes = c.scene.createObject("Maten")->addComponent<DoorSizeChoice>();
    GameObject* doorObject = c.scene.createObject("Door");
    GameObject* model = c.scene.createObject("Model", &doorObject->transform());
    GameObject* openingObject = c.scene.createObject("Opening", &model->transform());
    DoorOpening* opening = openingObject->addComponent<DoorOpening>();
    GameObject* swingObject = c.scene.createObject("Swing", &openingObject->transform());
    Animator* swingAnimator = swingObject->addComponent<Animator>();
    GameObject* leafObject = c.scene.createObject("Leaf", &swingObject->transform());
    // Hangs under the opening and not under the swinging object, so it stays put on the floor
    // while the leaf moves.
    GameObject* mark = c.scene.createObject("FloorMark", &openingObject->transform());
    GameObject* frameObject = c.scene.createObject("Frame", &doorObject->transform());
    DoorFrame* frame = frameObject->addComponent<DoorFrame>();
};

struct SwingCase {
    const char* what;
    bool hinge, pivot, sliding, rightHand;
    Vec3 freeEdgeOpen;  // where the handle side's bottom corner ends, world
    Vec3 hingeEdgeOpen; // where the other bottom corner ends
    float yaw;          // of the leaf, world
};

TEST(DoorOpeningTest, EachKindOfDoorEndsOpenWhereItShould) {
    const float w = 0.83f, q = w / 4;
    // With w = 0.83 and q = 0.2075, the left turning door takes its free edge from x = 0.415 to
    // (-0.415, 0, -0.83). The left pivot turns about x = -0.2075, with 0.6225 m in the room and
    // 0.2075 m behind. The left sliding door ends between x = -1.245 and x = -0.415. The
    // right-hand rows mirror x.
    const SwingCase cases[] = {
        // turning: on the hinges, the free edge swings a full width into the room (-z)
        {"left turning", true, false, false, false, {-w / 2, 0, -w}, {-w / 2, 0, 0}, 90},
        {"right turning", true, false, false, true, {w / 2, 0, -w}, {w / 2, 0, 0}, -90},
        // pivot: a quarter in from the hinge side, the long part into the room, the short behind
        {"left pivot", false, true, false, false, {-w / 2 + q, 0, -(w - q)}, {-w / 2 + q, 0, q}, 90},
        {"right pivot", false, true, false, true, {w / 2 - q, 0, -(w - q)}, {w / 2 - q, 0, q}, -90},
        // sliding: along the rail by its width, away from the grip
        {"left sliding", false, false, true, false, {w / 2 - w, 0, 0}, {-w / 2 - w, 0, 0}, 0},
        {"right sliding", false, false, true, true, {-w / 2 + w, 0, 0}, {w / 2 + w, 0, 0}, 0},
    };
    for (const SwingCase& k : cases) {
        DoorScene s(k.rightHand);
        s.serie->isHingeDoorCompatible = k.hinge;
        s.serie->isPivotingDoorCompatible = k.pivot;
        s.serie->isSlidingDoorCompatible = k.sliding;
        s.load();
        // Corners of the leaf as modelled, at half the model's width. leafPoint() applies the
        // scaling to the ordered size, so they must come out at 0.415 m, with x negated for a
        // mirrored door.
        const Vec3 freeEdge(kModelLeafWidth / 2, 0, 0), hingeEdge(-kModelLeafWidth / 2, 0, 0);
        EXPECT_NEAR(glm::length(s.leafPoint(freeEdge) - Vec3(k.rightHand ? -w / 2 : w / 2, 0, 0)), 0, 1e-4f)
            << k.what << ": closed, at its size";
        EXPECT_FALSE(s.mark->activeSelf()) << k.what;

        s.opening->open();
        // Together the two runs set limits on the speed: after 0.5 s the leaf must still be more
        // than 5 cm from its end position, and after 1.1 s it must have arrived.
        s.run(0.5f);
        EXPECT_GT(glm::length(s.leafPoint(freeEdge) - k.freeEdgeOpen), 0.05f) << k.what << ": still on its way";
        s.run(0.6f);
        EXPECT_NEAR(glm::length(s.leafPoint(freeEdge) - k.freeEdgeOpen), 0, 1e-3f) << k.what;
        EXPECT_NEAR(glm::length(s.leafPoint(hingeEdge) - k.hingeEdgeOpen), 0, 1e-3f) << k.what;
        // The rotation is read only where the model is not mirrored. Right-hand doors are judged
        // by their two bottom corners, which fix where the leaf stands.
        if (!k.rightHand) {
            EXPECT_NEAR(s.swingObject->transform().eulerAngles().y, k.yaw, 0.01f) << k.what;
        }
        EXPECT_TRUE(s.mark->activeSelf()) << k.what << ": the floor shows the space it needs";
        const Bounds markBounds = s.mark->getComponent<MeshRenderer>()->worldBounds();
        EXPECT_LT(markBounds.max().y, 0.01f) << k.what << ": on the floor";
        // A sliding leaf stays in line with the wall, at z = 0 in the table, so its mark need not
        // reach into the room.
        if (!k.sliding) {
            EXPECT_LT(markBounds.min().z, -0.5f) << k.what << ": into the room";
        }

        s.opening->close();
        // Closing gets the same 1.1 s as the two opening runs together.
        s.run(1.1f);
        EXPECT_NEAR(glm::length(s.leafPoint(freeEdge) - Vec3(k.rightHand ? -w / 2 : w / 2, 0, 0)), 0, 1e-3f)
            << k.what << ": closed again";
        EXPECT_FALSE(s.mark->activeSelf()) << k.what;
    }
}

TEST(DoorOpeningTest, TheLeafAndTheFrameTakeTheOrderedSize) {
    DoorScene s;
    s.serie->isHingeDoorCompatible = true;
    s.load();
    s.sizes->previousWidth(); // 780
    s.sizes->nextHeight();    // 2315
    // The choice is passed on to the leaf and the frame during a step, not in the call itself.
    s.engine.step();
    // Half of the 780 mm width is 0.39 m, measured at the top corner so that the next check can
    // read the height from the same point.
    EXPECT_NEAR(s.leafPoint({kModelLeafWidth / 2, kModelLeafHeight, 0}).x, 0.39f, 1e-4f);
    EXPECT_NEAR(s.leafPoint({kModelLeafWidth / 2, kModelLeafHeight, 0}).y, 2.315f, 1e-4f);

    const DoorFrameSizes f = frameSizesFor({780, 2315});
    auto box = [&](DoorFrame::Part p) { return s.frame->part(p)->gameObject().getComponent<MeshRenderer>()->worldBounds(); };
    // The jamb's inner face comes at 0.39 + 0.003 = 0.393 m. The outer width is 780 + 6 + 60 = 846
    // mm, so the left jamb ends at -0.423 m, and the head runs from 2.318 to 2.348 m.
    EXPECT_NEAR(box(DoorFrame::JambRight).min().x, 0.39f + f.gap, 1e-4f) << "the gap beside the leaf";
    EXPECT_NEAR(box(DoorFrame::JambLeft).min().x, -f.frameOuter().x / 2, 1e-4f);
    EXPECT_NEAR(box(DoorFrame::Head).min().y, 2.315f + f.gap, 1e-4f) << "the gap above it";
    EXPECT_NEAR(box(DoorFrame::Head).max().y, f.frameOuter().y, 1e-4f);
    EXPECT_NEAR(box(DoorFrame::ArchitraveHead).max().x - box(DoorFrame::ArchitraveHead).min().x, f.architraveOuter().x, 1e-4f);
    // The room is towards -z, so the architrave's largest z may reach the wall's surface but not
    // go into the wall.
    EXPECT_LE(box(DoorFrame::ArchitraveLeft).max().z, f.wallSurfaceZ() + 1e-5f) << "the architrave is on the room side";
    EXPECT_GT(box(DoorFrame::Opening).min().z, kModelLeafThickness / 2) << "the opening's depth is behind the leaf";
}

TEST(DoorOpeningTest, TheOtherSideFacesTheRoomWithTheSameDoorInTheSamePlace) {
    DoorScene s;
    s.serie->isHingeDoorCompatible = true;
    s.load();
    // A point on the leaf's front face, half its thickness towards the room. The sign of its z
    // tells which face the room sees.
    const Vec3 front(0, 1, -kModelLeafThickness / 2);
    EXPECT_LT(s.leafPoint(front).z, 0);
    s.opening->otherSide();
    EXPECT_GT(s.leafPoint(front).z, 0) << "the front now faces away";
    // The middle of the leaf must stay at z = 0, so the door has to turn about its own plane and
    // not about a face, which would shift it out of the wall.
    EXPECT_NEAR(s.leafPoint({0, 1, 0}).z, 0, 1e-5f) << "the leaf stays in the wall";
    s.opening->otherSide();
    EXPECT_LT(s.leafPoint(front).z, 0);
}

TEST(DoorDimensionsTest, MatenShowsTheLeafAndTheWallOpeningInCentimetres) {
    DoorScene s;
    s.serie->isHingeDoorCompatible = true;
    GameObject* lines = s.c.scene.createObject("Lines", &s.doorObject->transform());
    auto* dimensions = s.doorObject->addComponent<DoorDimensions>();
    dimensions->door = s.opening;
    dimensions->lines = lines;
    GameObject* tag = s.c.scene.createObject("Breedte", &s.c.canvas->transform(), test::rect());
    Label* width = s.c.scene.createObject("Text", &tag->transform(), test::rect())->addComponent<Label>();
    // The cast is valid only because the tag was created with test::rect(), which gives it a
    // RectTransform.
    dimensions->widthTag = static_cast<RectTransform*>(&tag->transform());
    s.load();
    EXPECT_FALSE(lines->activeSelf());
    EXPECT_FALSE(tag->activeSelf());

    dimensions->toggle();
    // The label is read after a step, so that the text has been filled in for the size now shown.
    s.engine.step();
    EXPECT_TRUE(lines->activeSelf());
    EXPECT_EQ(width->text, "83 cm");
    // Millimetres become centimetres with a decimal comma, and the decimal is dropped when it is
    // zero: 830 gives "83", 2115 gives "211,5", and the opening of 906 by 2153 gives "90,6" and
    // "215,3".
    EXPECT_EQ(dimensions->heightText(), "211,5 cm");
    EXPECT_EQ(dimensions->openingText(), "muuropening 90,6 \u00d7 215,3 cm");
    // Relies on the width line being the first child of lines; another order of creation would
    // measure the wrong line.
    const Bounds widthLine = lines->transform().children()[0]->gameObject().getComponent<MeshRenderer>()->worldBounds();
    EXPECT_NEAR(widthLine.size().x, 0.83f, 1e-4f) << "the line is as wide as the leaf";

    // The size changes while the dimensions are showing, and both text and line must follow
    // without a new toggle.
    s.sizes->nextWidth(); // 880
    s.engine.step();
    EXPECT_EQ(width->text, "88 cm");
    EXPECT_NEAR(lines->transform().children()[0]->gameObject().getComponent<MeshRenderer>()->worldBounds().size().x, 0.88f, 1e-4f);
    dimensions->toggle();
    EXPECT_FALSE(lines->activeSelf());
    EXPECT_FALSE(tag->activeSelf());
}

// The door in a room whose wall ahead has been found: 4 m wide at z = 3.5.
class WallPlacementTest : public ::testing::Test {
protected:
    WallPlacementTest() {
        // The door must hang under the same object that placement gets as roomParent, since being
        // moved out from under it is what later ends the hold of the wall.
        s.doorObject->transform().setParent(&roomParent->transform(), false);
        cameraObject->transform().setPosition({0, 1.5f, 0});
        finder->arCamera = camera;
        placement = s.doorObject->addComponent<WallPlacement>();
        placement->planeFinder = finder;
        placement->door = s.opening;
        placement->model = &s.model->transform();
        placement->roomParent = &roomParent->transform();
        placement->frame = s.frameObject;
        // The two menus are shown in turn: los while the door is in the wall, to free it, and
        // inDeMuur while it stands loose.
        placement->inWallMenu = los;
        placement->looseMenu = inDeMuur;
        s.serie->isHingeDoorCompatible = true;
        s.load();
        // Started once everything is wired; after the two steps the wall ahead counts as found,
        // while the one behind the camera does not.
        ArTracking::current().start();
        s.engine.step();
        s.engine.step();
    }
    DoorScene s;
    GameObject* roomParent = s.c.scene.createObject("ARDoorChild");
    GameObject* cameraObject = s.c.scene.createObject("AR Camera");
    Camera* camera = cameraObject->addComponent<Camera>();
    FloorFinder* finder = s.c.scene.createObject("PlaneFinder")->addComponent<FloorFinder>();
    GameObject* los = s.c.scene.createObject("Los");
    GameObject* inDeMuur = s.c.scene.createObject("InDeMuur");
    WallPlacement* placement = nullptr;
};

TEST_F(WallPlacementTest, InTheWallTheDoorIsHeldFlushAndMovesOnlyAlongIt) {
    ASSERT_EQ(ArTracking::current().walls().size(), 1u);
    EXPECT_FALSE(s.frameObject->activeSelf());
    EXPECT_TRUE(inDeMuur->activeSelf());
    EXPECT_FALSE(los->activeSelf());

    placement->placeInWall();
    s.engine.step();
    ASSERT_TRUE(placement->isInWall());
    Transform& door = s.doorObject->transform();
    // The front face lies in the wall's surface at 3.5 m, so the door's origin, in the middle of
    // the leaf, is half a thickness behind it.
    EXPECT_NEAR(glm::length(door.position() - Vec3(0, 0, 3.5f + kModelLeafThickness / 2)), 0, 1e-3f);
    EXPECT_LT(degreesBetween(door.forward(), Vec3(0, 0, 1)), 0.5f);
    EXPECT_TRUE(s.frameObject->activeSelf());
    EXPECT_TRUE(los->activeSelf());
    EXPECT_FALSE(inDeMuur->activeSelf());

    // a drag moves it anywhere; the wall keeps it on itself, short of the corner
    door.setPosition(door.position() + Vec3(0.5f, 0.3f, -1));
    s.model->transform().setLocalPosition({0, 0.12f, 0}); // floating
    // The correction is made in the step, not when the door is moved. Of the drag by (0.5, 0.3,
    // -1) only the 0.5 along the wall remains; height goes back to 0 and depth to 3.52.
    s.engine.step();
    EXPECT_NEAR(door.position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(door.position().y, 0, 1e-3f);
    EXPECT_NEAR(door.position().z, 3.52f, 1e-3f);
    EXPECT_EQ(s.model->transform().localPosition(), Vec3(0)) << "no floating in a wall";
    door.setPosition(door.position() + Vec3(5, 0, 0));
    s.engine.step();
    // The wall reaches 2 m from its middle, so a drag to x = 5.5 ends where the architrave's outer
    // edge keeps the corner clearance.
    EXPECT_NEAR(door.position().x, 2 - kWallCornerClearance - frameSizesFor({830, 2115}).architraveOuter().x / 2, 1e-3f);
    door.setRotation(angleAxis(30, Vec3(0, 1, 0)));
    s.engine.step();
    EXPECT_LT(degreesBetween(door.forward(), Vec3(0, 0, 1)), 0.5f) << "no turning in a wall";

    placement->loosen();
    s.engine.step();
    EXPECT_FALSE(placement->isInWall());
    EXPECT_FALSE(s.frameObject->activeSelf());
    EXPECT_TRUE(inDeMuur->activeSelf());
    EXPECT_NEAR(door.position().y, 0, 1e-4f) << "on the floor";
    // Measured from the wall's surface at 3.5 m. Stepping out leaves the door clear of the wall
    // instead of halfway in it.
    EXPECT_NEAR(door.position().z, 3.5f - placement->steppedOut, 1e-3f) << "in front of the wall";
    // The same kind of drag that was undone in the wall must now last: 1 m towards the camera
    // moves it from 3.5 to 2.5, less steppedOut.
    door.setPosition(door.position() + Vec3(0, 0, -1));
    s.engine.step();
    EXPECT_NEAR(door.position().z, 2.5f - placement->steppedOut, 1e-3f) << "free again";
}

TEST_F(WallPlacementTest, NoWallAheadOrLeavingTheRoomEndsNothingElse) {
    cameraObject->transform().setEulerAngles({0, 180, 0}); // the back wall: not found yet
    // With no wall in view the call changes nothing and the door stays loose, so it can simply be
    // tried again after the camera turns.
    placement->placeInWall();
    EXPECT_FALSE(placement->isInWall());

    cameraObject->transform().setEulerAngles({0, 0, 0});
    placement->placeInWall();
    ASSERT_TRUE(placement->isInWall());
    GameObject* sheets = s.c.scene.createObject("Configurator");
    // Nobody calls loosen() here. The next step has to notice that the door has left roomParent
    // and let go by itself.
    s.doorObject->transform().setParent(&sheets->transform(), false); // back to the configurator
    s.doorObject->transform().setLocalPosition(Vec3(0));
    s.engine.step();
    EXPECT_FALSE(placement->isInWall());
    EXPECT_FALSE(s.frameObject->activeSelf());
    // Letting go this way must not step the door out or put it on the floor as loosen() does, or
    // it would overwrite the pose its new parent needs.
    EXPECT_EQ(s.doorObject->transform().position(), Vec3(0)) << "left where the configurator put it";
}

} // namespace
} // namespace ds
