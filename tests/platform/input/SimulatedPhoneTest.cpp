/*
 * Checks how a simulated phone's pose turns into sensor readings: gravity, gyroscope attitude and
 * rotation rate. The first three tests call the pose functions directly with no engine. The last
 * one sends a pose through ScriptedInputSource and Input, and takes its expected gravity and
 * attitude from the functions tested before it. A pose holds position, yaw and pitch, while the
 * way the phone is held in the hand is a separate DeviceOrientation.
 */
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SimulatedPhone.h"
#include "platform/core/Engine.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// Tighter than the 1e-4 that expectNear uses by default, so it is passed explicitly.
constexpr float kTolerance = 1e-5f;

TEST(SimulatedPhone, GravityFollowsTheTiltInThePhonesOwnAxes) {
    struct Case {
        // In degrees, positive looking up. This is the opposite sign to the x angle of euler,
        // where 90 turns forward to down.
        float pitch;
        DeviceOrientation orientation;
        Vec3 gravity;
    };
    const float c = std::cos(40 * kDegToRad), s = std::sin(40 * kDegToRad);
    // At -40 in portrait gravity is (0, -0.766, -0.643). Turning the phone to landscape moves the
    // 0.766 part onto the x axis and leaves z alone, as the LandscapeRight row shows.
    const std::vector<Case> cases = {
        {0, DeviceOrientation::Portrait, {0, -1, 0}},              // upright
        {-90, DeviceOrientation::Portrait, {0, 0, -1}},            // looking straight down: lying face up
        {-40, DeviceOrientation::Portrait, {0, -c, -s}},
        {40, DeviceOrientation::Portrait, {0, -c, s}},             // looking up
        {0, DeviceOrientation::LandscapeLeft, {-1, 0, 0}},
        {-40, DeviceOrientation::LandscapeRight, {c, 0, -s}},
        {0, DeviceOrientation::PortraitUpsideDown, {0, 1, 0}},
        {-40, DeviceOrientation::FaceUp, {0, -c, -s}},             // axes as in portrait
    };
    for (const Case& k : cases) {
        PhonePose pose;
        pose.pitchDegrees = k.pitch;
        pose.yawDegrees = 70; // turning about the vertical changes nothing
        expectNear(phoneGravity(pose, k.orientation), k.gravity,
                   std::to_string(k.pitch) + " " + deviceOrientationName(k.orientation), kTolerance);
    }
}

TEST(SimulatedPhone, TheAttitudeTurnsAGyroscopeCameraAsThePhoneTurns) {
    // a camera under a parent turned (90, 180, 0), turned by attitude times a half turn about z
    for (const PhonePose& pose : {PhonePose{}, PhonePose{{0, 0, 0}, 35, -20}, PhonePose{{1, 2, 3}, -120, 60}}) {
        // makeQuat takes x, y, z, w, so this is the half turn about z. The product must give back
        // the pose's own rotation; the position of the third pose has no influence.
        const Quat camera = euler(Vec3(90, 180, 0)) * phoneAttitude(pose) * makeQuat(0, 0, 1, 0);
        EXPECT_NEAR(angleBetween(camera, pose.rotation()), 0, 1e-2f) << pose.yawDegrees << " " << pose.pitchDegrees;
    }
}

TEST(SimulatedPhone, MovingThePhoneReportsItsRotationRateAndJumpsReportNone) {
    DeviceState state;
    // The state starts at yaw 0 and pitch 0, so this move is 30 degrees of yaw and -10 of pitch in
    // 0.5 s. The rate is in radians per second, with pitch in x and yaw in y.
    holdPhone(state, PhonePose{{0, 0, 0}, 30, -10}, 0.5f);
    expectNear(state.rotationRate, Vec3(-10, 30, 0) * (kDegToRad / 0.5f), "turned right and down in half a second", kTolerance);
    // From 30 to -170 the plain difference is -200 degrees; wrapped it is +160. Pitch stays the
    // same, so x is 0.
    holdPhone(state, PhonePose{{0, 0, 0}, -170, -10}, 1); // the short way round
    expectNear(state.rotationRate, Vec3(0, 160, 0) * kDegToRad, "across 180 degrees", kTolerance);
    // A duration of zero means a jump: the rate is zero instead of a division by zero, but the new
    // pose is still taken over.
    holdPhone(state, PhonePose{{0, 0, 0}, 10, 50}, 0);
    expectNear(state.rotationRate, Vec3(0), "a jump", kTolerance);
    EXPECT_EQ(state.phone.pitchDegrees, 50);
}

TEST(SimulatedPhone, AScriptedRunMovesThePhoneAndTurnsItInTheHand) {
    Engine engine;
    Input input(engine, std::make_unique<ScriptedInputSource>());
    auto& script = *static_cast<ScriptedInputSource*>(input.source());
    // Without this Input would report no rotation and a zero rate, whatever the script says.
    input.setGyroEnabled(true);
    PhonePose down;
    down.pitchDegrees = -40;
    down.position = Vec3(0.2f, 0, -0.5f);
    script.movePhone(down, 0.25f);
    engine.step();
    EXPECT_EQ(input.phonePose().position, down.position);
    expectNear(input.acceleration(), phoneGravity(down, DeviceOrientation::Portrait), "tilted down", kTolerance);
    EXPECT_NEAR(angleBetween(input.gyroAttitude(), phoneAttitude(down)), 0, 1e-3f);
    // -40 degrees in 0.25 s is -160 degrees per second, about -2.79 radians per second.
    expectNear(input.gyroRotationRate(), Vec3(-40 * kDegToRad * 4, 0, 0), "over a quarter second", kTolerance);

    // The pose stays as it was; just the hold changes, and with it the axes in which gravity is
    // expressed.
    script.setOrientation(DeviceOrientation::LandscapeLeft);
    engine.step();
    EXPECT_EQ(input.deviceOrientation(), DeviceOrientation::LandscapeLeft);
    expectNear(input.acceleration(), phoneGravity(down, DeviceOrientation::LandscapeLeft), "turned in the hand", kTolerance);
}

} // namespace
} // namespace ds
