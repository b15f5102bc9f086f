/*
 * Plays two whole placements by touch on a scene read from a JSON file: with sensor fusion a tap
 * on the floor places the door, with vision only the door slides and scales on the placing spot
 * until it is confirmed. The helper class owns the device, application, engine and input, and
 * turns taps and drags into scripted touches with engine steps between them. The provider is set
 * before the scene is built, and it decides which way the same button leads.
 */
#include "placement/ARManager.h"
#include "placement/ObjectSelectHandler.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/events/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// The placement scene of the flows, driven by touches on a 1080x1920 screen.
class PlacementSceneFile {
public:
    explicit PlacementSceneFile(FusionProvider provider) {
        device->fusionProvider = provider;
        device->deviceTracker = provider == FusionProvider::PlatformSensorFusion;
        SceneBuildResult built = buildSceneFromFile(DOORSIGHT_TEST_DIR "/flows/scenes/PlacedDoor.json");
        // Each problem fails the test but does not stop the loop, so one run lists them all.
        for (const auto& p : built.problems) ADD_FAILURE() << p.text();
        engine.setScene(std::move(built.scene));
        engine.run(2);
    }

    // Takes the first object of that name, active or not: the tests look up the door before it
    // shows. Throws when there is none, so callers get a reference they need not check.
    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        engine.scene().forEachObject([&](GameObject& go) {
            if (!found && go.name() == name) found = &go;
        });
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    Vec2 onScreen(const Vec3& world) {
        return Vec2(Camera::main()->worldToScreenPoint(world));
    }
    // The touch goes down in one frame and up in a later one, so that a frame runs with the finger
    // on the screen; six more let the scene react.
    void tap(Vec2 at) {
        script().touchDown(0, at);
        engine.step();
        script().touchUp(0);
        engine.run(6);
    }
    // by is the whole way, not one step: {0, 150} in 6 steps is 25 px a frame. Each point is
    // measured from the start, so rounding does not add up.
    void drag(int finger, Vec2 from, Vec2 by, int steps) {
        script().touchDown(finger, from);
        engine.step();
        for (int i = 1; i <= steps; ++i) {
            script().moveTouch(finger, from + by * (float(i) / float(steps)));
            engine.step();
        }
        script().touchUp(finger);
        engine.step();
    }
    // The cast holds because input is made with a ScriptedInputSource below.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }

    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    ScopedApplication app{{.device = device, .headless = true}};
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    EventSystem events{engine};
    LogCapture log;
};

const Vec2 kPlaatsen(200, 1820);
const Vec2 kBevestig(540, 100);

TEST(PlacementSceneFile, GroundPlaneTapToPlaceSelectDragTwistAndRelease) {
    PlacementSceneFile s(FusionProvider::PlatformSensorFusion);
    s.tap(kPlaatsen);
    ARManager& manager = *s.engine.scene().findFirstComponent<ARManager>();
    EXPECT_EQ(manager.mode(), ARMode::ARMarker);
    EXPECT_TRUE(s.object("ARMenu").activeSelf());
    GameObject& door = s.object("Door");
    EXPECT_FALSE(door.activeInScene()) << "the stage shows once the floor is tapped";

    s.tap(s.onScreen(Vec3(0.3f, 0, 1.5f)));
    ASSERT_TRUE(door.activeInScene());
    const Vec3 placed = door.transform().position();
    EXPECT_NEAR(placed.x, 0.3f, 1e-3f);
    EXPECT_NEAR(placed.z, 1.5f, 1e-3f);
    auto* select = door.getComponent<ObjectSelectHandler>();
    EXPECT_TRUE(select->selected());
    EXPECT_TRUE(s.object("Ring").activeSelf());
    EXPECT_FALSE(s.object("ShadowBlob").activeSelf());
    EXPECT_EQ(s.object("Model").getComponent<Animator>()->currentStateName(), "Floating");

    // The finger starts a metre above the door's foot, on the door itself.
    s.drag(0, s.onScreen(placed + Vec3(0, 1, 0)), {0, 150}, 6);
    EXPECT_GT(door.transform().position().z, placed.z + 0.1f) << "dragged away";
    EXPECT_NEAR(door.transform().position().y, placed.y, 1e-5f);

    const float yaw = door.transform().eulerAngles().y;
    // The fingers start level and 400 px apart, and one frame runs with them there. Then one goes
    // 100 px down and the other 100 px up, which tilts the line between them by about 26.6
    // degrees.
    s.script().touchDown(0, {340, 800});
    s.script().touchDown(1, {740, 800});
    s.engine.step();
    s.script().moveTouch(0, {340, 700});
    s.script().moveTouch(1, {740, 900});
    s.engine.step();
    s.script().touchUp(0);
    s.script().touchUp(1);
    s.engine.step();
    EXPECT_GT(std::abs(deltaAngle(yaw, door.transform().eulerAngles().y)), 5) << "twisted";

    s.tap(s.onScreen(door.transform().position() + Vec3(0, 1, 0)));
    EXPECT_FALSE(select->selected());
    EXPECT_TRUE(s.object("ShadowBlob").activeSelf());
    s.engine.run(120);
    EXPECT_EQ(s.object("Model").getComponent<Animator>()->currentStateName(), "Idle") << "dropped";
    EXPECT_FLOAT_EQ(s.object("Model").transform().localPosition().y, 0);
}

TEST(PlacementSceneFile, FallbackSlidePinchAndConfirm) {
    PlacementSceneFile s(FusionProvider::VisionOnly);
    s.tap(kPlaatsen);
    ARManager& manager = *s.engine.scene().findFirstComponent<ARManager>();
    EXPECT_EQ(manager.mode(), ARMode::LSARPlacing);
    GameObject& door = s.object("Door");
    ASSERT_TRUE(door.activeInScene());
    EXPECT_EQ(door.transform().parent()->gameObject().name(), "PlacingSpot");
    Transform& spot = s.object("LSARDoorPosition").transform();
    const Vec3 start = spot.position();

    s.drag(0, {540, 900}, {100, 0}, 5);
    EXPECT_NEAR(glm::length(spot.position() - start), 1.0f, 1e-3f) << "100 px at 0.01 m a pixel";

    s.script().touchDown(0, {440, 960});
    s.script().touchDown(1, {640, 960});
    s.engine.step();
    // Each finger goes 20 px outward a frame. The expected scale counts frames, 1 + 5 * 0.03 =
    // 1.15, though the gap doubles from 200 to 400 px.
    for (int i = 1; i <= 5; ++i) {
        s.script().moveTouch(0, Vec2(440 - 20.0f * float(i), 960));
        s.script().moveTouch(1, Vec2(640 + 20.0f * float(i), 960));
        s.engine.step();
    }
    s.script().touchUp(0);
    s.script().touchUp(1);
    s.engine.step();
    EXPECT_NEAR(spot.localScale().x, 1.15f, 1e-4f) << "five steps of 0.03";

    // Taken in the world, since confirming gives the door another parent.
    const Vec3 before = door.transform().position();
    s.tap(kBevestig);
    EXPECT_EQ(manager.mode(), ARMode::LSARConfirmed);
    EXPECT_EQ(door.transform().parent()->gameObject().name(), "ConfirmedSpot");
    EXPECT_NEAR(glm::length(door.transform().position() - before), 0, 1e-4f) << "stays where it was";
}

} // namespace
} // namespace ds
