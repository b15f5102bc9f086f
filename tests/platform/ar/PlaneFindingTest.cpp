/*
 * Turns a scripted camera through a simulated room and checks which planes tracking finds, how
 * large they are, and which plane a tap on the screen meets. The fixture poses the camera and
 * steps the engine once per look; tests then read the planes from the current ArTracking or ask
 * the finder for a hit. Tracking keeps what it has seen from earlier steps, so the order of looks
 * within a test matters. Taps reach a recording component through bindings that name its
 * operations by string.
 */
#include "platform/ar/ArTracking.h"
#include "platform/ar/FloorFinder.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ds {
namespace {

class PlaneReceiver : public Component {
public:
    // A call with a null result is stored as Floor too, so an entry here proves that a call came,
    // not that a floor was met.
    std::vector<PlaneKind> floorCalls, wallCalls;
    void onFloor(const HitTestResult* r) { floorCalls.push_back(r ? r->kind : PlaneKind::Floor); }
    void onWall(const HitTestResult* r) { wallCalls.push_back(r ? r->kind : PlaneKind::Floor); }
};

// The default room: 4 m wide, 5 m deep, 2.6 m high, its back wall 1.5 m behind the origin.
class PlaneFindingTest : public ::testing::Test {
protected:
    PlaneFindingTest() : input(engine, std::make_unique<ScriptedInputSource>()) {
        TypeRegistry::global()
            .add<PlaneReceiver>("TestPlaneReceiver")
            .operation("onFloor", &PlaneReceiver::onFloor)
            .operation("onWall", &PlaneReceiver::onWall);
        GameObject* cam = engine.scene().createObject("AR Camera");
        cam->transform().setPosition({0, 1.5f, 0});
        cam->transform().setEulerAngles({90, 0, 0}); // at the floor: no wall in view yet
        camera = cam->addComponent<Camera>();
        finder = engine.scene().createObject("Plane Finder")->addComponent<FloorFinder>();
        finder->arCamera = camera;
        receiver = engine.scene().createObject("Stage")->addComponent<PlaneReceiver>();
        finder->onInteractiveHitTest = Binding{receiver, "onFloor", {}};
        // Tracking starts before the first step, so the floor is already tracked when a test body
        // begins.
        ArTracking::current().start();
        engine.step();
    }
    // The cast holds because the constructor gives the input a ScriptedInputSource.
    Vec2 centre() {
        const auto& s = static_cast<ScriptedInputSource*>(input.source())->state;
        return {s.screenWidth / 2.0f, s.screenHeight / 2.0f};
    }
    // Yaw 0 looks along +Z and yaw 90 along +X; a positive down tilts towards the floor. The step
    // lets tracking see the new pose, so one call counts as one frame of looking.
    void look(float yaw, float down = 0) {
        camera->transform().setEulerAngles({down, yaw, 0});
        engine.step();
    }
    ArTracking& ar() { return ArTracking::current(); }
    const TrackedPlane* wallFacing(Vec3 normal) {
        for (const TrackedPlane& w : ar().walls())
            if (glm::length(w.normal - normal) < 1e-4f) return &w;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse: the application takes the device,
    // and the input takes the engine. The profile stays shared, so a test can change it while the
    // application runs.
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    ScopedApplication app{{.device = device}};
    Engine engine;
    Input input;
    Camera* camera = nullptr;
    FloorFinder* finder = nullptr;
    PlaneReceiver* receiver = nullptr;
};

TEST_F(PlaneFindingTest, EachWallIsFoundOnceWithItsExtent) {
    LogCapture log;
    EXPECT_EQ(ar().planes().size(), 1u) << "the floor is tracked from the start";
    EXPECT_EQ(ar().planes()[0].kind, PlaneKind::Floor);
    // Twelve looks per turn, 30 degrees apart. The second turn sees the same walls again and must
    // add none.
    for (int turn = 0; turn < 2; ++turn)
        for (float yaw = 0; yaw < 360; yaw += 30) look(yaw);

    ASSERT_EQ(ar().walls().size(), 4u);
    struct Expected {
        Vec3 normal, center;
        Vec2 size;
    };
    // With the back wall at z = -1.5 and a depth of 5, the wall ahead stands at z = 3.5 and the
    // side walls are centred at z = (3.5 - 1.5) / 2 = 1. Half the width gives x = 2 and half the
    // height y = 1.3. The normals point into the room.
    const Expected walls[] = {{{0, 0, -1}, {0, 1.3f, 3.5f}, {4, 2.6f}},  // ahead
                              {{-1, 0, 0}, {2, 1.3f, 1}, {5, 2.6f}},     // right
                              {{0, 0, 1}, {0, 1.3f, -1.5f}, {4, 2.6f}},  // behind
                              {{1, 0, 0}, {-2, 1.3f, 1}, {5, 2.6f}}};    // left
    std::vector<int> ids;
    for (const Expected& e : walls) {
        const TrackedPlane* w = wallFacing(e.normal);
        ASSERT_TRUE(w) << "a wall facing " << e.normal.x << "," << e.normal.z;
        EXPECT_EQ(w->kind, PlaneKind::Wall);
        EXPECT_NEAR(glm::length(w->center - e.center), 0, 1e-4f);
        EXPECT_NEAR(w->size.x, e.size.x, 1e-4f);
        EXPECT_NEAR(w->size.y, e.size.y, 1e-4f);
        EXPECT_NEAR(w->up().y, 1, 1e-5f) << "walls stand upright";
        EXPECT_NEAR(glm::dot(w->right, w->normal), 0, 1e-5f);
        ids.push_back(w->id);
    }
    EXPECT_EQ(ar().walls()[0].normal, Vec3(0, 0, -1)) << "the wall ahead is seen first";
    std::sort(ids.begin(), ids.end());
    // Sorted, because the order in which the side walls are found is not part of the check. Id 5
    // is then the first one not given out, which the last line relies on.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("found") != std::string::npos; }), 4)
        << "two turns find each wall once";
    EXPECT_EQ(ar().planes().size(), 5u);
    ASSERT_TRUE(ar().findPlane(ar().walls()[2].id));
    EXPECT_FALSE(ar().findPlane(5));
}

TEST_F(PlaneFindingTest, AWallIsFoundOnceEnoughOfItHasBeenInView) {
    // At 3.5 m, 8 degrees cover 2 * 3.5 * tan(4) = 0.49 m of the wall's 2.6 m height.
    camera->fieldOfView = 8; // a narrow look: a sliver of the wall at a time
    look(0);
    EXPECT_TRUE(ar().walls().empty()) << "a glimpse is not enough";
    // At 25 degrees the view's centre is 3.5 * tan(25) = 1.63 m aside, within the wall's half
    // width of 2 m. Whether the wall is found is only asked between columns, so a started column
    // is finished.
    for (float yaw = -25; yaw <= 25 && ar().walls().empty(); yaw += 2) // within the wall ahead
        for (float up = -20; up <= 20; up += 5) {
            camera->transform().setEulerAngles({-up, yaw, 0});
            engine.step();
        }
    ASSERT_EQ(ar().walls().size(), 1u) << "sweeping over it adds up";
    EXPECT_EQ(ar().walls()[0].normal, Vec3(0, 0, -1));

    camera->fieldOfView = 60;
    // Looking along -Z from here is looking the same way as that wall's normal, so the camera sees
    // its back.
    camera->transform().setPosition({0, 1.5f, 12}); // outside, behind the wall ahead
    look(180);
    EXPECT_EQ(ar().walls().size(), 1u) << "a wall's back is not the room's wall";
}

TEST_F(PlaneFindingTest, NoWallsWithoutTracking) {
    // The fixture has already tracked the floor by now, so the empty plane list below also shows
    // that losing the tracker drops planes found earlier.
    device->deviceTracker = false;
    for (float yaw = 0; yaw < 360; yaw += 30) look(yaw);
    EXPECT_TRUE(ar().walls().empty());
    EXPECT_TRUE(ar().planes().empty());
}

TEST_F(PlaneFindingTest, TapsMeetTheNearestPlaneAndAWallIsNeverReportedAsFloor) {
    finder->onWallHitTest = Binding{receiver, "onWall", {}};
    look(0);
    ASSERT_EQ(ar().walls().size(), 1u);

    // level: the centre of the screen meets the wall ahead, 3.5 m away
    auto hit = finder->hitTestPlanes(centre());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PlaneKind::Wall);
    EXPECT_EQ(hit->normal, Vec3(0, 0, -1));
    EXPECT_EQ(hit->planeId, ar().walls()[0].id);
    EXPECT_NEAR(hit->position.z, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->position.y, 1.5f, 1e-3f);
    EXPECT_NEAR(glm::length(forwardAxis(hit->rotation) - Vec3(0, 0, 1)), 0, 1e-4f) << "facing into the wall";
    EXPECT_FALSE(finder->hitTest(centre())) << "the floor alone is above the horizon there";

    // tilted down: the floor in front of the wall is nearer
    look(0, 40);
    // From 1.5 m up, a ray 40 degrees down meets the floor after 1.5 / tan(40) = 1.79 m, well
    // before the wall at 3.5 m.
    hit = finder->hitTestPlanes(centre());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PlaneKind::Floor);
    EXPECT_EQ(hit->normal, Vec3(0, 1, 0));

    // a little down: the floor beyond the wall lies behind it
    look(0, 10);
    // At 10 degrees the floor is met only after 1.5 / tan(10) = 8.5 m. The wall comes first, at a
    // height of 1.5 - 0.62 = 0.88 m.
    hit = finder->hitTestPlanes(centre());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PlaneKind::Wall);
    EXPECT_NEAR(hit->position.y, 1.5f - 3.5f * std::tan(10 * kDegToRad), 1e-3f);

    // a wall not found yet is met by nothing; the tap over it goes to the floor's receiver
    look(90);
    EXPECT_FALSE(finder->hitTestPlanes(centre())) << "the right wall was only just seen";
    look(0);
    // One tap level at the wall, then one at the floor in front of it. Each list must end up with
    // one entry, so no tap reaches both receivers.
    finder->performHitTest(centre());
    engine.step();
    look(0, 40);
    finder->performHitTest(centre());
    engine.step();
    EXPECT_EQ(receiver->wallCalls, std::vector<PlaneKind>{PlaneKind::Wall});
    EXPECT_EQ(receiver->floorCalls, std::vector<PlaneKind>{PlaneKind::Floor});
}

TEST_F(PlaneFindingTest, WithoutAWallReceiverTapsAreFloorOnly) {
    look(0);
    ASSERT_EQ(ar().walls().size(), 1u);
    finder->performHitTest(centre());
    engine.step();
    // The receiver is called even for a tap that met no floor. The kind it stores would be Floor
    // for a null result as well, so the count and the latest result are checked instead.
    ASSERT_EQ(receiver->floorCalls.size(), 1u);
    EXPECT_EQ(finder->latestResult(), nullptr) << "level: no floor, as before walls were found";
    // The same ray as above meets the wall at 3.5 m and the floor at 8.5 m; with no wall receiver
    // bound the farther floor is the answer.
    look(0, 10);
    finder->performHitTest(centre());
    engine.step();
    ASSERT_NE(finder->latestResult(), nullptr);
    EXPECT_EQ(finder->latestResult()->kind, PlaneKind::Floor) << "the floor beyond the wall, as before";
}

} // namespace
} // namespace ds
