/*
 * Drives Input frame by frame from a scripted source and checks what it reports for touches, the
 * simulated mouse, keys, the gyroscope, the screen and a two-finger twist. A test changes the
 * script, calls engine.step() so that Input polls it, and then reads the result; a scripted change
 * is not seen before that step. Down and up edges last a single step, so the number of steps
 * between two checks is part of what is tested. GoogleTest builds the fixture afresh for each
 * test, so no touch or key carries over.
 */
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/TouchGestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ds {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Input takes over the source through the unique_ptr, so the fixture keeps no pointer of its
    // own and goes through script() instead.
    InputTest() : input(engine, std::make_unique<ScriptedInputSource>()) {}
    // The downcast holds because the constructor above installs a ScriptedInputSource; a fixture
    // with another source would need another accessor.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    // Must stay declared before input: members are built in this order, and input's constructor
    // takes the engine. Destruction runs the other way, so input goes first.
    Engine engine;
    Input input;
};

TEST_F(InputTest, TouchesCarryPhaseAndMovementSinceThePreviousFrame) {
    // One row is one frame: act changes the script, and the rest is what touch 0 must show after
    // the step. The lambdas capture nothing, so plain function pointers are enough.
    struct Frame { void (*act)(ScriptedInputSource&); int count; TouchPhase phase; Vec2 position; Vec2 delta; };
    // The rows build on each other. Finger 3 goes from (10, 20) to (15, 18), so its delta is (5,
    // -2); with no new move the next frame is Stationary with delta zero. A lifted touch is still
    // listed for one frame as Ended, and is gone in the frame after.
    const std::vector<Frame> frames = {
        {[](ScriptedInputSource& s) { s.touchDown(3, {10, 20}); }, 1, TouchPhase::Began, {10, 20}, {0, 0}},
        {[](ScriptedInputSource& s) { s.moveTouch(3, {15, 18}); }, 1, TouchPhase::Moved, {15, 18}, {5, -2}},
        {[](ScriptedInputSource&) {}, 1, TouchPhase::Stationary, {15, 18}, {0, 0}},
        {[](ScriptedInputSource& s) { s.touchUp(3); }, 1, TouchPhase::Ended, {15, 18}, {0, 0}},
        {[](ScriptedInputSource&) {}, 0, TouchPhase::Ended, {}, {}},
        {[](ScriptedInputSource& s) { s.touchDown(4, {1, 1}); }, 1, TouchPhase::Began, {1, 1}, {0, 0}},
        {[](ScriptedInputSource& s) { s.cancelTouch(4); }, 1, TouchPhase::Canceled, {1, 1}, {0, 0}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].act(script());
        engine.step();
        ASSERT_EQ(input.touchCount(), frames[i].count) << "frame " << i;
        // With no touches there is no touch(0) to read; the phase and vectors in that row are
        // fillers.
        if (frames[i].count == 0) continue;
        EXPECT_EQ(input.touch(0).phase, frames[i].phase) << "frame " << i;
        EXPECT_EQ(input.touch(0).position, frames[i].position) << "frame " << i;
        EXPECT_EQ(input.touch(0).deltaPosition, frames[i].delta) << "frame " << i;
    }
}

TEST_F(InputTest, TouchesStayInTheOrderTheyWentDown) {
    script().touchDown(7, {0, 0});
    engine.step();
    script().touchDown(2, {5, 5});
    engine.step();
    script().touchUp(7);
    // Finger 9 lands in the same frame in which 7 lifts. The ended touch keeps its slot for that
    // frame, so the count is 3 and not 2, and the new finger goes to the end.
    script().touchDown(9, {8, 8});
    engine.step();
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touch(0).fingerId, 7);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(1).fingerId, 2);
    EXPECT_EQ(input.touch(2).fingerId, 9);
    engine.step();
    ASSERT_EQ(input.touchCount(), 2);
    // Once 7 is dropped the others move up a place, so an index does not identify a finger across
    // frames; fingerId does.
    EXPECT_EQ(input.touch(0).fingerId, 2);
}

TEST_F(InputTest, FirstTouchActsAsTheLeftMouseButtonWhileSimulationIsOn) {
    // The real mouse rests elsewhere with its button up, so a position of (30, 40) can come from
    // the touch alone.
    script().setMouse({500, 500}, false);
    script().touchDown(0, {30, 40});
    engine.step();
    EXPECT_TRUE(input.mouseButtonDown(kLeftMouseButton));
    EXPECT_TRUE(input.mouseButton(kLeftMouseButton));
    EXPECT_EQ(input.mousePosition(), Vec2(30, 40));
    engine.step();
    EXPECT_FALSE(input.mouseButtonDown(kLeftMouseButton));
    EXPECT_TRUE(input.mouseButton(kLeftMouseButton));
    script().touchUp(0);
    engine.step();
    EXPECT_TRUE(input.mouseButtonUp(kLeftMouseButton));
    EXPECT_FALSE(input.mouseButton(kLeftMouseButton));

    // Turning simulation off brings back the mouse's own state: the new touch at (30, 40) presses
    // no button, and the position is the scripted (500, 500) again.
    input.setSimulateMouseWithTouches(false);
    script().touchDown(1, {30, 40});
    engine.step();
    EXPECT_FALSE(input.mouseButton(kLeftMouseButton)) << "without simulation a touch is only a touch";
    EXPECT_EQ(input.mousePosition(), Vec2(500, 500));
}

TEST_F(InputTest, KeysReportHeldDownAndUpEdges) {
    struct Frame { bool press; bool held, down, up; };
    const std::vector<Frame> frames = {
        {true, true, true, false}, {true, true, false, false}, {false, false, false, true}, {false, false, false, false}};
    for (size_t i = 0; i < frames.size(); ++i) {
        // pressKey is called again in the second frame while the key is still held. That must not
        // give a second down edge, so down is true in the first row and false in the second.
        if (frames[i].press) script().pressKey("escape");
        else script().releaseKey("escape");
        engine.step();
        EXPECT_EQ(input.key("escape"), frames[i].held) << i;
        EXPECT_EQ(input.keyDown("escape"), frames[i].down) << i;
        EXPECT_EQ(input.keyUp("escape"), frames[i].up) << i;
        EXPECT_FALSE(input.key("space"));
    }
}

TEST_F(InputTest, AUsedPressReadsAsUpUntilTheKeyIsReleased) {
    script().pressKey("escape");
    engine.step();
    // Takes effect at once, without a step: both key() and keyDown() turn false within the same
    // frame.
    input.useKey("escape");
    EXPECT_FALSE(input.key("escape"));
    EXPECT_FALSE(input.keyDown("escape")) << "taken in the frame it went down";
    engine.step();
    EXPECT_FALSE(input.key("escape")) << "still held, still taken";
    script().releaseKey("escape");
    engine.step();
    EXPECT_TRUE(input.keyUp("escape")) << "the release is still seen";
    script().pressKey("escape");
    engine.step();
    EXPECT_TRUE(input.keyDown("escape")) << "a new press is a new press";
    EXPECT_TRUE(input.key("escape"));
    // Had this call marked the key anyway, the press that follows would be swallowed and keyDown
    // would stay false.
    input.useKey("space"); // not held: nothing to take
    script().pressKey("space");
    engine.step();
    EXPECT_TRUE(input.keyDown("space"));
}

TEST_F(InputTest, GyroscopeReportsOnlyOnceEnabledOnADeviceThatHasOne) {
    const Quat attitude = angleAxis(40, {1, 0, 0});
    script().state.attitude = attitude;
    script().state.rotationRate = {0.1f, 0.2f, 0.3f};
    engine.step();
    EXPECT_EQ(input.gyroAttitude(), Quat(1, 0, 0, 0));
    EXPECT_EQ(input.gyroRotationRate(), Vec3(0));
    // Enabling needs no further step, since the attitude and rate polled above can be read
    // straight away. Before it, the getters give Quat(1, 0, 0, 0) and a zero rate, although the
    // source already holds other values.
    input.setGyroEnabled(true);
    EXPECT_EQ(input.gyroAttitude(), attitude);
    EXPECT_EQ(input.gyroRotationRate(), Vec3(0.1f, 0.2f, 0.3f));
    // The gyroscope is still enabled here, so the return to the default attitude comes from the
    // lost support alone.
    script().state.gyroSupported = false;
    engine.step();
    EXPECT_FALSE(input.gyroSupported());
    EXPECT_EQ(input.gyroAttitude(), Quat(1, 0, 0, 0));
}

TEST_F(InputTest, DeviceAndScreenFactsComeFromTheSource) {
    script().state.orientation = DeviceOrientation::LandscapeLeft;
    script().state.acceleration = {0.1f, -0.9f, 0.2f};
    script().state.screenWidth = 1920;
    script().state.screenHeight = 1080;
    script().state.screenDpi = 320;
    script().state.screenOrientation = ScreenOrientation::LandscapeRight;
    EXPECT_EQ(input.screenWidth(), 1080) << "nothing changes before the next frame's poll";
    engine.step();
    EXPECT_EQ(input.deviceOrientation(), DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(input.acceleration(), Vec3(0.1f, -0.9f, 0.2f));
    EXPECT_EQ(input.screenWidth(), 1920);
    EXPECT_EQ(input.screenHeight(), 1080);
    EXPECT_EQ(input.screenDpi(), 320);
    EXPECT_EQ(input.screenOrientationName(), "LandscapeRight");
    EXPECT_EQ(&Input::current(), &input);
}

// Twist: the angle change of the line from the first touch to the second, times pi/2.
TEST_F(InputTest, TwistOfTwoFingersIsTheSignedAngleChange) {
    struct Case {
        const char* what;
        std::vector<Vec2> before, after; // per finger
        // Positive is counter-clockwise, with y pointing up. A quarter turn of 90 is expected from
        // twistDelta as 90 * pi / 2, about 141.4.
        float degrees;                   // expected angle change, before the pi/2 factor
    };
    // Going from 350 to 10 degrees is +20, where subtracting the plain angles would give -340.
    // With three fingers the result is 0, although the line between the first two turns by 90
    // degrees.
    const std::vector<Case> cases = {
        {"quarter turn counter-clockwise", {{100, 100}, {200, 100}}, {{100, 100}, {100, 200}}, 90},
        {"quarter turn clockwise", {{100, 100}, {200, 100}}, {{100, 100}, {100, 0}}, -90},
        {"from 350 to 10 degrees crosses 0", {{0, 0}, {100 * std::cos(-10 * kDegToRad), 100 * std::sin(-10 * kDegToRad)}},
         {{0, 0}, {100 * std::cos(10 * kDegToRad), 100 * std::sin(10 * kDegToRad)}}, 20},
        {"from 10 to 350 degrees crosses 0", {{0, 0}, {100 * std::cos(10 * kDegToRad), 100 * std::sin(10 * kDegToRad)}},
         {{0, 0}, {100 * std::cos(-10 * kDegToRad), 100 * std::sin(-10 * kDegToRad)}}, -20},
        {"both fingers move, the line keeps its angle", {{0, 0}, {100, 0}}, {{50, 50}, {150, 50}}, 0},
        {"one finger", {{0, 0}}, {{0, 100}}, 0},
        {"three fingers", {{0, 0}, {100, 0}, {50, 50}}, {{0, 0}, {0, 100}, {60, 60}}, 0},
        {"two fingers that did not move", {{0, 0}, {100, 0}}, {{0, 0}, {100, 0}}, 0},
    };
    for (const auto& c : cases) {
        for (size_t f = 0; f < c.before.size(); ++f) script().touchDown(static_cast<int>(f), c.before[f]);
        engine.step();
        for (size_t f = 0; f < c.after.size(); ++f) script().moveTouch(static_cast<int>(f), c.after[f]);
        engine.step();
        EXPECT_NEAR(twistDelta(input), c.degrees * kPi / 2, 1e-3f) << c.what;
        for (size_t f = 0; f < c.before.size(); ++f) script().touchUp(static_cast<int>(f));
        // The first step reports the lifted fingers as Ended and the second drops them, so the
        // next case can use the ids from 0 again on an empty touch list.
        engine.step();
        engine.step();
    }
}

} // namespace
} // namespace ds
