/*
 * Checks PinchZoom with scripted fingers: one moving finger slides the target along the camera's
 * axes, while two moving fingers change its scale by a fixed step. PinchScene wires a camera and a
 * door to the component and runs one frame before any touch. Its twoFingers helper plays a whole
 * gesture, so a test needs only the two offsets and the expected pose.
 */
#include "placement/PinchZoom.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// A camera turned 30 degrees to the right and a door 3 m ahead of it, adjusted by PinchZoom.
struct PinchScene {
    // The engine comes first because the input and all the objects below are built from it.
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    GameObject* cameraObject = engine.scene().createObject("Camera");
    GameObject* door = engine.scene().createObject("Door");
    PinchZoom* pinch = engine.scene().createObject("Pinch")->addComponent<PinchZoom>();

    PinchScene() {
        cameraObject->setTag(kMainCameraTag);
        cameraObject->addComponent<Camera>();
        // With the camera turned, its right axis has both an x and a z part, so sliding along the
        // world axes instead would fail the test.
        cameraObject->transform().setEulerAngles(Vec3(0, 30, 0));
        door->transform().setPosition(Vec3(1.5f, 0, 2.6f));
        pinch->cam = &cameraObject->transform();
        pinch->targetTransform = &door->transform();
        engine.step();
    }
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    // Two fingers 200 px apart, then each moved by its own offset for one frame.
    void twoFingers(Vec2 firstMoves, Vec2 secondMoves) {
        script().touchDown(0, {440, 960});
        script().touchDown(1, {640, 960});
        // The fingers need a frame on the screen before they move, so that the next frame has
        // earlier positions to compare with.
        engine.step();
        script().moveTouch(0, Vec2(440, 960) + firstMoves);
        script().moveTouch(1, Vec2(640, 960) + secondMoves);
        engine.step();
        script().touchUp(0);
        script().touchUp(1);
        engine.step();
    }
};

class PinchZoomTest : public ::testing::Test, public PinchScene {};

TEST_F(PinchZoomTest, OneMovingFingerSlidesTheTargetAlongTheCameraAxes) {
    script().touchDown(0, {500, 800});
    engine.step();
    engine.step(); // held still: no slide
    expectNear(door->transform().position(), Vec3(1.5f, 0, 2.6f), "a stationary finger");
    script().moveTouch(0, {530, 840});
    engine.step();
    const Transform& cam = cameraObject->transform();
    // The finger moved 30 pixels right and 40 up, which at 0.01 a pixel gives 0.3 and 0.4.
    expectNear(door->transform().position(), Vec3(1.5f, 0, 2.6f) + 0.3f * cam.right() + 0.4f * cam.up(),
               "0.01 world units a pixel");
}

TEST_F(PinchZoomTest, TwoFingersScaleInStepsWithinTheLimits) {
    struct Case {
        Vec3 start;
        bool spread;
        Vec3 expected;
    };
    // A step adds or takes 0.03 in x and y, sets z to 1, and is cut at the limits: 5.98 + 0.03
    // gives 6, and 0.31 - 0.03 gives 0.3. When x or y already sits at the limit in the direction
    // of the step, nothing changes, not even z.
    const std::vector<Case> cases = {
        {{1, 1, 1}, true, {1.03f, 1.03f, 1}},
        {{1, 1, 1}, false, {0.97f, 0.97f, 1}},
        {{6, 6, 2}, true, {6, 6, 2}}, // at the top: unchanged, z too
        {{6, 6, 2}, false, {5.97f, 5.97f, 1}},
        {{0.3f, 0.3f, 2}, false, {0.3f, 0.3f, 2}},
        {{0.3f, 0.3f, 2}, true, {0.33f, 0.33f, 1}},
        {{5.98f, 5.98f, 1}, true, {6, 6, 1}},
        {{0.31f, 0.31f, 1}, false, {0.3f, 0.3f, 1}},
        {{2, 6, 1}, true, {2, 6, 1}}, // y at the limit stops x too
        {{1, 1, 5}, true, {1.03f, 1.03f, 1}},
    };
    for (const Case& k : cases) {
        PinchScene t;
        t.door->transform().setLocalScale(k.start);
        // Spreading widens the gap from 200 to 280 pixels and pinching narrows it to 120; the size
        // of the change does not affect the step.
        t.twoFingers(k.spread ? Vec2(-40, 0) : Vec2(40, 0), k.spread ? Vec2(40, 0) : Vec2(-40, 0));
        expectNear(t.door->transform().localScale(), k.expected,
                   std::string(k.spread ? "spread from " : "pinch from ") + std::to_string(k.start.x));
    }
}

TEST_F(PinchZoomTest, OnlyOneOfTwoFingersMovingGivesNoStep) {
    // The gap grows by 80 pixels, just as in the spread above, so a test on distance alone would
    // have scaled the door.
    twoFingers(Vec2(-80, 0), Vec2(0, 0));
    expectNear(door->transform().localScale(), Vec3(1), "one finger held still");
    expectNear(door->transform().position(), Vec3(1.5f, 0, 2.6f), "and two fingers never slide");
}

TEST_F(PinchZoomTest, ATargetShrunkBelowTheLimitNoLongerSlides) {
    door->transform().setLocalScale(Vec3(0.2f, 0.2f, 1));
    script().touchDown(0, {500, 800});
    engine.step();
    // At normal scale these 100 pixels each way would slide the door by one unit along both camera
    // axes.
    script().moveTouch(0, {600, 900});
    engine.step();
    expectNear(door->transform().position(), Vec3(1.5f, 0, 2.6f), "below 0.3 in x and y");
}

TEST_F(PinchZoomTest, WithoutATargetItAdjustsItsOwnObject) {
    GameObject* own = engine.scene().createObject("Own");
    // The fixture's own PinchZoom sees the same fingers and scales the door; only the object
    // without a target is checked here.
    auto* p = own->addComponent<PinchZoom>();
    p->cam = &cameraObject->transform();
    engine.step();
    twoFingers(Vec2(-40, 0), Vec2(40, 0));
    expectNear(own->transform().localScale(), Vec3(1.03f, 1.03f, 1), "its own transform");
}

} // namespace
} // namespace ds
