/*
 * Checks the way from a screen point to a hit on the floor at height 0 and on to a bound
 * operation. hitTest() answers directly, while a tap or performHitTest() hands its result to the
 * receiver one frame later, with null for a miss. The fixture places a camera 1.5 above the floor,
 * binds a recording receiver by name and starts tracking before any test runs. Other tests cover
 * what must not count as a tap on the floor: drags, two fingers and touches on the user interface.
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
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ds {
namespace {

// Receives hit tests the way a scene-bound operation does.
class HitReceiver : public Component {
public:
    struct Received {
        bool hit;
        Vec3 position;
        Quat rotation;
        long long frame;
    };
    std::vector<Received> received;
    void onHit(const HitTestResult* result) {
        // The frame is stored with each result so that a test can tell in which frame it was
        // delivered, not merely that it arrived.
        const long long frame = Engine::current().clock().frameCount();
        received.push_back(result ? Received{true, result->position, result->rotation, frame}
                                  : Received{false, {}, {}, frame});
    }
};

class FloorFinderTest : public ::testing::Test {
protected:
    FloorFinderTest() : input(engine, std::make_unique<ScriptedInputSource>()) {
        // The binding below finds the method through this registry, so the operation name here and
        // the one in the Binding have to stay the same.
        TypeRegistry::global().add<HitReceiver>("TestHitReceiver").operation("onHit", &HitReceiver::onHit);
        GameObject* cam = engine.scene().createObject("AR Camera");
        cam->transform().setPosition({0, 1.5f, 0});
        camera = cam->addComponent<Camera>();
        finder = engine.scene().createObject("Floor Finder")->addComponent<FloorFinder>();
        finder->arCamera = camera;
        receiver = engine.scene().createObject("Stage")->addComponent<HitReceiver>();
        finder->onInteractiveHitTest = Binding{receiver, "onHit", {}};
        ArTracking::current().start();
        // Tracking is only started once a frame has passed after start(), so the step belongs in
        // the setup.
        engine.step();
    }
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    Vec2 centre() { return {script().state.screenWidth / 2.0f, script().state.screenHeight / 2.0f}; }
    void tilt(float downDegrees, float yawDegrees = 0) {
        camera->transform().setEulerAngles({downDegrees, yawDegrees, 0});
    }

    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    ScopedApplication app{{.device = device}};
    // Must stay above input, which takes the engine in its constructor; members are built in the
    // order of declaration.
    Engine engine;
    Input input;
    Camera* camera = nullptr;
    FloorFinder* finder = nullptr;
    HitReceiver* receiver = nullptr;
};

TEST_F(FloorFinderTest, CentreOfTheScreenWithTheCameraTiltedDownHitsInFront) {
    tilt(30);
    auto hit = finder->hitTest(centre());
    ASSERT_TRUE(hit);
    // A ray 30 degrees below the horizontal from height 1.5 meets the floor 1.5 / tan 30 = 2.598
    // ahead.
    const float ahead = 1.5f / std::tan(30 * kDegToRad);
    EXPECT_NEAR(hit->position.x, 0, 1e-3f);
    EXPECT_NEAR(hit->position.y, 0, 1e-6f);
    EXPECT_NEAR(hit->position.z, ahead, 1e-2f);
}

TEST_F(FloorFinderTest, TapsAboveTheHorizonOrWithoutTrackingMeetNoFloor) {
    tilt(0);
    // Screen y grows upwards. With a level camera the centre ray runs parallel to the floor, so
    // 200 pixels more points at the sky and 200 fewer at the floor.
    EXPECT_FALSE(finder->hitTest({centre().x, centre().y + 200})) << "above the horizon";
    EXPECT_FALSE(finder->hitTest(centre())) << "exactly on the horizon";
    EXPECT_TRUE(finder->hitTest({centre().x, centre().y - 200}));

    // From below the floor a downward ray only moves further away from it, although the same tilt
    // gives a hit from above.
    camera->transform().setPosition({0, -0.5f, 0});
    tilt(30);
    EXPECT_FALSE(finder->hitTest(centre())) << "a camera below the floor";
    camera->transform().setPosition({0, 1.5f, 0});

    device->deviceTracker = false;
    EXPECT_FALSE(finder->hitTest(centre())) << "a device that cannot track the floor";
}

TEST_F(FloorFinderTest, HitRotationKeepsItsUpAxisVertical) {
    // At 90 degrees the camera looks straight down and its forward direction has no horizontal
    // part to take a heading from. That pose and 89.5 would expose a rotation that is not
    // normalised or not upright.
    const std::vector<std::pair<float, float>> poses{{30, 0}, {60, 45}, {89.5f, 200}, {90, 10}, {15, -120}};
    for (auto [down, yaw] : poses) {
        tilt(down, yaw);
        for (Vec2 offset : {Vec2(0, 0), Vec2(300, -400), Vec2(-500, 100)}) {
            auto hit = finder->hitTest(centre() + offset);
            ASSERT_TRUE(hit) << down << "/" << yaw;
            const Vec3 up = upAxis(hit->rotation);
            EXPECT_NEAR(up.y, 1, 1e-4f) << "tilt " << down << " yaw " << yaw;
            EXPECT_NEAR(glm::length(hit->rotation), 1, 1e-4f);
        }
    }
}

TEST_F(FloorFinderTest, TapIsHandedToTheBoundOperationOnTheNextFrame) {
    tilt(40);
    script().touchDown(0, centre());
    engine.step();
    script().touchUp(0);
    engine.step();
    // Read after the step that handles the release, so this is the frame of the tap itself; the
    // result is due at exactly one more.
    const long long tapFrame = engine.clock().frameCount();
    EXPECT_TRUE(receiver->received.empty()) << "not in the frame of the tap";
    engine.step();
    ASSERT_EQ(receiver->received.size(), 1u);
    EXPECT_TRUE(receiver->received[0].hit);
    EXPECT_EQ(receiver->received[0].frame, tapFrame + 1);
    EXPECT_GT(receiver->received[0].position.z, 0);
    ASSERT_NE(finder->latestResult(), nullptr);
    EXPECT_EQ(finder->latestResult()->position, receiver->received[0].position);

    tilt(-20); // looking up: the tap meets nothing, and the receiver is told so
    // Called directly, without a touch, yet the receiver still hears of it only after the next
    // step. The miss also clears the latest result of the earlier tap.
    finder->performHitTest(centre());
    engine.step();
    ASSERT_EQ(receiver->received.size(), 2u);
    EXPECT_FALSE(receiver->received[1].hit);
    EXPECT_EQ(finder->latestResult(), nullptr);
}

TEST_F(FloorFinderTest, DragsAndTwoFingerGesturesAreNoTaps) {
    tilt(40);
    script().touchDown(0, centre());
    engine.step();
    // The finger travels 300 pixels before it is released, which makes this a drag. The later
    // steps leave time for a wrongly accepted tap to reach the receiver.
    script().moveTouch(0, centre() + Vec2(300, 0));
    engine.step();
    script().touchUp(0);
    engine.step();

    script().touchDown(0, centre());
    script().touchDown(1, centre() + Vec2(200, 200));
    engine.step();
    script().touchUp(1);
    script().touchUp(0);
    engine.step();
    // An extra frame, because a hit from the release would be delivered only now; without it the
    // empty list would prove nothing.
    engine.step();
    EXPECT_TRUE(receiver->received.empty());
}

TEST_F(FloorFinderTest, TapsOnTheUserInterfaceAreNotHitTested) {
    GameObject* canvas = engine.scene().createObject("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas->addComponent<Canvas>();
    GameObject* bar = engine.scene().createObject("Button Bar", &canvas->transform(), std::make_unique<RectTransform>());
    auto& rect = static_cast<RectTransform&>(bar->transform());
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 0});
    rect.setPivot({0.5f, 0});
    // The anchors stretch the bar across the full width, and the pivot at its lower edge makes it
    // cover y from 0 to 300. The tap at y = 100 falls on it, the one at the centre above it.
    rect.setSizeDelta({0, 300}); // the bottom 300 pixels of the screen
    bar->addComponent<Image>();
    tilt(40);
    engine.step();

    for (Vec2 at : {Vec2(centre().x, 100), centre()}) {
        script().touchDown(0, at);
        engine.step();
        script().touchUp(0);
        engine.step();
        engine.step();
    }
    ASSERT_EQ(receiver->received.size(), 1u) << "only the tap beside the bar";
    EXPECT_TRUE(receiver->received[0].hit);
}

TEST_F(FloorFinderTest, AnUnknownBoundOperationIsLogged) {
    // The operation is stored as a string, so a wrong name goes unnoticed until the result is
    // delivered. Then it must give one logged error, with no exception and no call to the
    // receiver.
    finder->onInteractiveHitTest.operation = "onHitt";
    tilt(40);
    LogCapture log;
    finder->performHitTest(centre());
    engine.step();
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(receiver->received.empty());
}

} // namespace
} // namespace ds
