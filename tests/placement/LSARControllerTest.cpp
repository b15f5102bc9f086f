/*
 * Checks how a one-finger drag moves, turns or scales three separate targets depending on the
 * chosen tool, and how those targets get their starting pose back. Each test starts with a fresh
 * scene whose constructor has already run one frame, so the starting poses are recorded before the
 * test body changes anything. The helpers change touch 0 in the scripted input and then step the
 * engine once, which gives each press, move and release a frame of its own. Expected floor
 * movement is worked out by casting the same screen points through the same camera.
 */
#include "placement/LSARController.h"
#include "placement/resetTransformOnEnable.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ds {
namespace {

// The fallback arrangement: a camera 1 m above the floor plane, looking level along +z (so the
// lower half of the screen sees the floor), and three targets with a pose of their own.
struct LSARScene {
    Engine engine;
    // Needs the engine, so it must stay declared after it: members are built from top to bottom
    // and destroyed in reverse.
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    Scene& scene = engine.scene();
    Camera* camera = scene.createObject("LSAR Camera")->addComponent<Camera>();
    PlaneCollider* floor = scene.createObject("Floor")->addComponent<PlaneCollider>();
    GameObject* mover = scene.createObject("Mover");
    GameObject* turner = scene.createObject("Turner");
    GameObject* scaler = scene.createObject("Scaler");
    LSARController* controller = nullptr;
    LogCapture log;

    // Poses and references are set before the single step, because exit() later returns the
    // targets to the pose they had before the first frame.
    LSARScene() {
        camera->transform().setPosition(Vec3(0, 1, -3));
        floor->size = Vec2(1000, 1000);
        mover->transform().setLocalPosition(Vec3(0.5f, 0, 2));
        turner->transform().setLocalEulerAngles(Vec3(0, 20, 0));
        scaler->transform().setLocalScale(Vec3(1.5f));
        GameObject* host = scene.createObject("LSAR");
        controller = host->addComponent<LSARController>();
        controller->moveTarget = mover;
        controller->rotateTarget = turner;
        controller->scaleTarget = scaler;
        controller->colliderPlane = floor;
        controller->LSARCamera = camera;
        // Switched off here so that finding it on after the step below can only be the work of the
        // first frame.
        input.setSimulateMouseWithTouches(false);
        engine.step();
    }
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    // Call it only with points whose ray meets the floor, since the hit is read without a check.
    // With this level camera that means y below 960, the horizon.
    Vec3 floorAt(Vec2 screen) const { return floor->raycast(camera->screenPointToRay(Vec3(screen, 0)))->point; }
    // Steps once, so the press is seen before a following moveTo changes the position.
    void press(Vec2 at) {
        script().touchDown(0, at);
        engine.step();
    }
    void moveTo(Vec2 at) {
        script().moveTouch(0, at);
        engine.step();
    }
    void release() {
        script().touchUp(0);
        engine.step();
    }
};

class LSARControllerTest : public ::testing::Test, public LSARScene {};

TEST_F(LSARControllerTest, ItsFirstFrameSwitchesTouchesToActAsTheMouse) {
    EXPECT_TRUE(input.simulateMouseWithTouches());
    EXPECT_EQ(controller->mode(), LSARMode::placing);
}

TEST_F(LSARControllerTest, SetModeTakesAToolNameInAnyLetterCase) {
    const std::vector<std::pair<std::string, LSARMode>> cases = {
        {"RoTaTe", LSARMode::rotate}, {"rotate", LSARMode::rotate}, {"MOVE", LSARMode::move},
        {"Scale", LSARMode::scale},   {"none", LSARMode::none},     {"PLACING", LSARMode::placing},
    };
    for (const auto& [name, mode] : cases) {
        controller->setMode(name);
        EXPECT_EQ(controller->mode(), mode) << name;
    }
    // A valid tool is set first, so the unknown name can be seen to leave it in place, and the log
    // is cleared so that the error must come from that one call.
    controller->setMode("move");
    log.clear();
    controller->setMode("spin");
    EXPECT_EQ(controller->mode(), LSARMode::move);
    EXPECT_TRUE(log.contains("E doorsight: [LSAR] LSARController: 'spin' is not a tool: none, placing, move, rotate or scale"));
}

TEST_F(LSARControllerTest, AnUnknownToolNameKeepsTheDragButAModeChangeEndsIt) {
    controller->setMode("move");
    press({540, 400});
    moveTo({540, 300});
    const Vec3 afterMove = mover->transform().position();
    controller->setMode("spin");
    moveTo({540, 200});
    EXPECT_NE(mover->transform().position(), afterMove) << "still dragging";
    const Vec3 beforeChange = mover->transform().position();
    // The tool is already move: setting the same mode again also ends the drag.
    controller->setMode(LSARMode::move);
    moveTo({700, 100});
    EXPECT_EQ(mover->transform().position(), beforeChange) << "a mode change ends the drag until the next press";
}

TEST_F(LSARControllerTest, TheToolsFollowThePointerAtTheirSpeeds) {
    struct Case {
        LSARMode mode;
        float speed;
    };
    for (const Case& k : {Case{LSARMode::move, 0.01f}, Case{LSARMode::move, 0.02f}, Case{LSARMode::rotate, 0.01f},
                          Case{LSARMode::scale, 0.01f}, Case{LSARMode::none, 0.01f}, Case{LSARMode::placing, 0.01f}}) {
        // A scene for each case, so every target starts from its own pose and not from the result
        // of the case before.
        LSARScene t;
        t.controller->moveSpeed = t.controller->rotateSpeed = t.controller->scaleSpeed = k.speed;
        t.controller->setMode(k.mode);
        // 120 px to the right and 60 px down. The halfway sample makes two moves of it, which must
        // add up to the same result as the whole way.
        const Vec2 from(400, 500), to(520, 440);
        t.press(from);
        t.moveTo((from + to) * 0.5f);
        t.moveTo(to);
        t.release();
        const std::string why = EnumNames<LSARMode>::names()[size_t(k.mode)] + " at " + std::to_string(k.speed);
        // At speed 0.01 the target keeps pace with the floor point under the finger; 0.02 doubles
        // that distance. The other modes must leave the position alone.
        const Vec3 moved = k.mode == LSARMode::move ? (t.floorAt(to) - t.floorAt(from)) * (k.speed / 0.01f) : Vec3(0);
        expectNear(t.mover->transform().position(), Vec3(0.5f, 0, 2) + moved, why, 1e-3f);
        // Speed is radians per horizontal pixel: 120 * 0.01 = 1.2 rad, about 68.75 degrees, so y
        // goes from 20 to about 88.75.
        const float turned = k.mode == LSARMode::rotate ? 120 * 0.01f * kRadToDeg : 0;
        EXPECT_NEAR(t.turner->transform().localEulerAngles().y, 20 + turned, 1e-2f) << why;
        // Vertical movement scales exponentially, so successive moves multiply: exp(-60 * 0.01) is
        // about 0.549, which takes 1.5 to about 0.823.
        const float grown = k.mode == LSARMode::scale ? std::exp(-60 * 0.01f) : 1;
        expectNear(t.scaler->transform().localScale(), Vec3(1.5f * grown), why);
    }
}

TEST_F(LSARControllerTest, ScaleStaysWithinThePinchLimits) {
    controller->setMode("scale");
    press({540, 0}); // the floor, all the way
    moveTo({540, 900});
    expectNear(scaler->transform().localScale(), Vec3(6), "up to 6");
    // The same 900 px back. Without the upper limit this would only undo the way up and end at 1.5
    // again; starting from 6, it runs into the lower limit.
    moveTo({540, 0});
    expectNear(scaler->transform().localScale(), Vec3(0.3f), "down to 0.3");
}

TEST_F(LSARControllerTest, SamplesOffThePlaneDoNotThrowTheTargetToTheOrigin) {
    controller->setMode("move");
    press({540, 400}); // the floor
    moveTo({540, 960}); // the horizon: the ray runs parallel to the floor
    moveTo({540, 1500}); // above it: the ray points away
    expectNear(mover->transform().position(), Vec3(0.5f, 0, 2), "no sample met the plane after the press");
    // The first sample back on the floor only sets a new reference point. The way from the press
    // at y 400 to here is not made up, so the expected movement starts at y 500.
    moveTo({540, 500});
    moveTo({600, 450});
    expectNear(mover->transform().position(), Vec3(0.5f, 0, 2) + floorAt({600, 450}) - floorAt({540, 500}),
               "moves on from the next two samples that met it", 1e-3f);
}

// Two fingers pinch (PinchZoom scales): the tool's finger must not move the door meanwhile.
TEST_F(LSARControllerTest, NoToolActsWhileTwoFingersAreDown) {
    controller->setMode("move");
    press({400, 400});
    script().touchDown(1, {700, 400});
    engine.step();
    // Finger 0 goes from x 400 to 310 and finger 1 from 700 to 790, a spread that would drag the
    // target if the tool still followed finger 0.
    for (int i = 1; i <= 3; ++i) {
        script().moveTouch(0, {400 - 30.0f * i, 400});
        script().moveTouch(1, {700 + 30.0f * i, 400});
        engine.step();
    }
    expectNear(mover->transform().position(), Vec3(0.5f, 0, 2), "pinching");
    script().touchUp(1);
    // With one finger left, this frame takes its current place, {310, 400}, as the reference.
    // Measuring from the press at {400, 400} would make the next move jump.
    engine.step();
    moveTo({340, 380});
    expectNear(mover->transform().position(), Vec3(0.5f, 0, 2) + floorAt({340, 380}) - floorAt({310, 400}),
               "one finger again: it moves on from where it is, without a jump", 1e-3f);
}

TEST_F(LSARControllerTest, ExitPutsBackThePoseFromBeforeTheFirstFrame) {
    controller->setMode("rotate");
    mover->transform().setLocalPosition(Vec3(3, 3, 3));
    turner->transform().setLocalEulerAngles(Vec3(10, 80, 0));
    scaler->transform().setLocalScale(Vec3(4));
    controller->exit();
    expectNear(mover->transform().localPosition(), Vec3(0.5f, 0, 2), "position");
    // Compares the rotations by the angle between them, so different Euler angles for the same
    // rotation would still pass.
    EXPECT_NEAR(angleBetween(turner->transform().localRotation(), euler(Vec3(0, 20, 0))), 0, 1e-2f);
    expectNear(scaler->transform().localScale(), Vec3(1.5f), "scale");
    EXPECT_EQ(controller->mode(), LSARMode::rotate) << "the tool stays";
}

TEST_F(LSARControllerTest, DisablingEndsTheDragAndEnablingDoesNotResumeIt) {
    controller->setMode("move");
    press({540, 400});
    controller->setEnabled(false);
    EXPECT_EQ(controller->mode(), LSARMode::none);
    controller->setEnabled(true);
    controller->setMode("move");
    // Choosing a tool again is not enough, as disabling has ended the drag: a new press has to
    // start the next one.
    moveTo({700, 300});
    expectNear(mover->transform().position(), Vec3(0.5f, 0, 2), "the finger is still down, but the drag ended");
}

TEST_F(LSARControllerTest, APanelWithResetTransformOnEnableReturnsTheTargets) {
    GameObject* panel = scene.createObject("Panel");
    // Inactive while the component is added and given its controller, because activating the panel
    // is what triggers the reset.
    panel->setActive(false);
    panel->addComponent<resetTransformOnEnable>()->lsarController = controller;
    mover->transform().setLocalPosition(Vec3(-2, 0, 1));
    scaler->transform().setLocalScale(Vec3(3));
    panel->setActive(true);
    expectNear(mover->transform().localPosition(), Vec3(0.5f, 0, 2), "position");
    expectNear(scaler->transform().localScale(), Vec3(1.5f), "scale");

    // The same steps without a controller: activating the panel must report the missing reference
    // by name.
    GameObject* lost = scene.createObject("Lost panel");
    lost->setActive(false);
    lost->addComponent<resetTransformOnEnable>();
    lost->setActive(true);
    EXPECT_TRUE(log.contains("E doorsight: [Lost panel] resetTransformOnEnable.lsarController is not set"));
}

} // namespace
} // namespace ds
