/*
 * Drives the tilt and gyroscope components with scripted device state and checks the objects they
 * turn or show. A test writes acceleration, attitude or rotation rate into the script, and
 * engine.step() carries it through Input to the components, so each change needs a step before it
 * can be checked. The tilt tests cover the reading, the flag derived from it and the two objects
 * switched by that flag. The camera tests cover the parent inserted above the camera, the rotation
 * taken from the attitude and the fallback without a gyroscope.
 */
#include "placement/GetTilt.h"
#include "placement/Gyro.h"
#include "placement/GyroCam.h"
#include "placement/TiltSwitcher.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SimulatedPhone.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

class TiltAndGyroTest : public ::testing::Test {
protected:
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    Scene& scene = engine.scene();
    LogCapture log;
    // The cast holds because the fixture itself builds input with a ScriptedInputSource; giving
    // input another kind of source would make it undefined behaviour.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
};

TEST_F(TiltAndGyroTest, LooksDownOnlyAboveTheThresholdAndTheSwitcherShowsExactlyOne) {
    GetTilt* tilt = scene.createObject("Tilt")->addComponent<GetTilt>();
    GameObject* tilted = scene.createObject("Tilted");
    GameObject* straight = scene.createObject("Straight");
    auto* switcher = scene.createObject("Switcher")->addComponent<TiltSwitcher>();
    switcher->getTilt = tilt;
    switcher->tiltedObject = tilted;
    switcher->straightObject = straight;
    struct Case {
        float y;
        bool looksDown;
    };
    // The limit is exclusive: -0.85 does not count as looking down, while -0.84 does. The closing
    // -0.9 follows a true case, so the flag has to fall back as well as rise.
    for (const Case& k : {Case{-1, false}, Case{-0.85f, false}, Case{-0.84f, true}, Case{0, true}, Case{-0.9f, false}}) {
        script().state.acceleration = Vec3(0.1f, k.y, 0.2f);
        tilted->setActive(true); // set by other means: corrected every frame
        straight->setActive(true);
        engine.step();
        EXPECT_FLOAT_EQ(tilt->deviceTilt, k.y);
        EXPECT_EQ(tilt->looksDown, k.looksDown) << k.y;
        EXPECT_EQ(tilted->activeSelf(), k.looksDown) << k.y;
        EXPECT_EQ(straight->activeSelf(), !k.looksDown) << k.y;
    }
}

TEST_F(TiltAndGyroTest, TiltingThePhoneDownByAboutThirtyTwoDegreesLooksDown) {
    GetTilt* tilt = scene.createObject("Tilt")->addComponent<GetTilt>();
    // The limit of -0.85 matches acos(0.85), about 31.8 degrees. At -30 degrees y is -cos 30 =
    // -0.866, still below it; at -33 degrees it is -0.839, just above.
    for (const auto& [pitch, looksDown] : {std::pair{0.0f, false}, {-30.0f, false}, {-33.0f, true}, {-80.0f, true}}) {
        PhonePose pose;
        pose.pitchDegrees = pitch;
        script().movePhone(pose);
        engine.step();
        EXPECT_EQ(tilt->looksDown, looksDown) << pitch << " degrees";
    }
}

TEST_F(TiltAndGyroTest, AGyroscopeCameraLooksWhereThePhoneLooks) {
    GameObject* cam = scene.createObject("Camera");
    cam->addComponent<GyroCam>();
    for (const PhonePose& pose : {PhonePose{{0, 0, 0}, 40, -25}, PhonePose{{0, 0, 0}, -100, 10}}) {
        script().movePhone(pose, 0.1f);
        engine.step();
        EXPECT_NEAR(angleBetween(cam->transform().rotation(), pose.rotation()), 0, 1e-2f) << pose.yawDegrees;
    }
}

TEST_F(TiltAndGyroTest, GyroCamHangsUnderCamParentAndFollowsTheAttitude) {
    GameObject* rig = scene.createObject("Rig");
    rig->transform().setPosition(Vec3(0, 1, 0));
    GameObject* cam = scene.createObject("Camera", &rig->transform());
    // With the rig at height 1, this offset puts the camera at (0.5, 1.6, 0) in the world, which
    // is where camParent is expected below.
    cam->transform().setLocalPosition(Vec3(0.5f, 0.6f, 0));
    cam->addComponent<GyroCam>();
    const Quat attitude = euler(Vec3(20, -30, 10));
    script().state.attitude = attitude;
    engine.step();

    Transform* camParent = cam->transform().parent();
    ASSERT_TRUE(camParent);
    EXPECT_EQ(camParent->gameObject().name(), "camParent");
    EXPECT_EQ(camParent->parent(), &rig->transform());
    EXPECT_NEAR(glm::length(camParent->position() - Vec3(0.5f, 1.6f, 0)), 0, 1e-5f) << "where the camera was";
    EXPECT_NEAR(angleBetween(camParent->rotation(), euler(Vec3(90, 180, 0))), 0, 1e-2f);
    // Quaternion products do not commute: the constant factor belongs on the right of the
    // attitude, and swapping the two gives another rotation.
    EXPECT_NEAR(angleBetween(cam->transform().localRotation(), attitude * makeQuat(0, 0, 1, 0)), 0, 1e-2f);
    EXPECT_TRUE(input.gyroEnabled());
    EXPECT_TRUE(log.contains("I doorsight: Orientation:Portrait"));
    EXPECT_TRUE(log.contains("I doorsight: Gyroscope found & enabled."));

    // A second, unrelated attitude shows that the rotation is replaced each frame and not added to
    // the previous one.
    const Quat turned = euler(Vec3(0, 45, 0));
    script().state.attitude = turned;
    engine.step();
    EXPECT_NEAR(angleBetween(cam->transform().localRotation(), turned * makeQuat(0, 0, 1, 0)), 0, 1e-2f);
}

TEST_F(TiltAndGyroTest, WithoutAGyroscopeTheCameraStillHangsUnderCamParentUnrotated) {
    script().state.gyroSupported = false;
    script().state.screenOrientation = ScreenOrientation::LandscapeLeft;
    GameObject* cam = scene.createObject("Camera");
    cam->transform().setEulerAngles(Vec3(0, 15, 0));
    cam->addComponent<GyroCam>();
    // An attitude is supplied although the gyroscope is unsupported, so the camera keeping its 15
    // degree yaw proves that the value is ignored.
    script().state.attitude = euler(Vec3(20, -30, 10));
    engine.run(3);
    Transform* camParent = cam->transform().parent();
    ASSERT_TRUE(camParent);
    EXPECT_EQ(camParent->gameObject().name(), "camParent");
    EXPECT_NEAR(angleBetween(cam->transform().rotation(), euler(Vec3(0, 15, 0))), 0, 1e-2f) << "left still";
    EXPECT_NEAR(angleBetween(camParent->rotation(), identityRotation()), 0, 1e-2f);
    EXPECT_TRUE(log.contains("I doorsight: Orientation:LandscapeLeft"));
    EXPECT_TRUE(log.contains("W doorsight: No gyroscope found on this device!"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u) << "enableMouseLook needs no receiver";
}

TEST_F(TiltAndGyroTest, GyroTurnsItsObjectByTheRotationRateEachFrame) {
    GameObject* spinner = scene.createObject("Spinner");
    spinner->addComponent<Gyro>();
    script().state.rotationRate = Vec3(2, 3, 4);
    engine.step();
    EXPECT_TRUE(input.gyroEnabled());
    engine.step();
    Quat q = identityRotation();
    // The rate is used as degrees per frame, not scaled by the frame time: x and y change sign, z
    // does not. Multiplying on the right turns about the object's own axes, once for each of the
    // two steps.
    for (int i = 0; i < 2; ++i) q = q * euler(Vec3(-2, -3, 4));
    EXPECT_NEAR(angleBetween(spinner->transform().rotation(), q), 0, 1e-2f);
}

} // namespace
} // namespace ds
