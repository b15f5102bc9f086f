#include "SelectionScene.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using test::SelectionScene;

// Drags the selected door with one finger by `by` pixels in steps of a frame each.
Vec3 dragBy(SelectionScene& s, Vec2 by, int steps = 4) {
    const Vec3 start = s.door->transform().position();
    const Vec2 at = s.doorCentre();
    s.fingerDown(0, at);
    s.fingerTo(0, at + Vec2(0, 12)); // past the drag threshold: the drag begins here
    for (int i = 1; i <= steps; ++i) s.fingerTo(0, at + Vec2(0, 12) + by * (float(i) / float(steps)));
    s.fingerUp(0);
    return s.door->transform().position() - start;
}

TEST(DragHandler, FollowsTheFingerAlongTheCameraAxesByHowTheDeviceIsHeld) {
    struct Case {
        DeviceOrientation orientation;
        Vec2 finger;   // pixels
        Vec3 expected; // direction of the door's movement over the floor
    };
    // The AR camera looks along +z, tilted down: up the screen is away from the viewer.
    const std::vector<Case> cases = {
        {DeviceOrientation::Portrait, {0, 200}, {0, 0, 1}},
        {DeviceOrientation::Portrait, {200, 0}, {1, 0, 0}},
        {DeviceOrientation::FaceUp, {0, 200}, {0, 0, 1}},
        {DeviceOrientation::PortraitUpsideDown, {0, 200}, {0, 0, -1}}, // reversed
        {DeviceOrientation::PortraitUpsideDown, {200, 0}, {1, 0, 0}},
        {DeviceOrientation::LandscapeLeft, {200, 0}, {0, 0, 1}},
        {DeviceOrientation::LandscapeLeft, {0, 200}, {0, 0, 1}}, // along the camera's up: only its floor part stays
        {DeviceOrientation::LandscapeRight, {200, 0}, {0, 0, -1}},
    };
    for (const Case& k : cases) {
        SelectionScene s;
        s.door->transform().setPosition(Vec3(0, 0.25f, 0)); // floating a little
        s.select->setSelected();
        s.script().state.orientation = k.orientation;
        const Vec3 moved = dragBy(s, k.finger);
        const std::string why = std::string(deviceOrientationName(k.orientation)) + " finger (" +
                                std::to_string(k.finger.x) + ", " + std::to_string(k.finger.y) + ")";
        EXPECT_FLOAT_EQ(s.door->transform().position().y, 0.25f) << why << ": the height is kept";
        ASSERT_GT(glm::length(moved), 0.05f) << why;
        const Vec3 direction = glm::normalize(moved);
        EXPECT_GT(glm::dot(direction, k.expected), 0.99f)
            << why << ": moved (" << moved.x << ", " << moved.y << ", " << moved.z << ")";
    }
}

TEST(DragHandler, StepsScaleWithScreenDensityNotWithTheFrameRate) {
    // 200 px up the screen at 420 dpi; the reference camera has the default projection, the AR
    // camera its default near distance. One scene at a time: the notification lists are process-wide.
    auto drag = [](float dpi, float frame, int steps) {
        SelectionScene s;
        s.select->setSelected();
        s.script().state.screenDpi = dpi;
        s.engine.clock().setFixedStep(frame);
        return dragBy(s, {0, 200}, steps).z;
    };
    const float base = drag(420, 1.0f / 60, 8);
    EXPECT_GT(base, 0.1f);
    EXPECT_NEAR(drag(210, 1.0f / 60, 8), base / 2, 1e-4f);
    EXPECT_NEAR(drag(420, 1.0f / 30, 4), base, 1e-4f) << "the same finger path in half the frames";
    EXPECT_NEAR(drag(420, 1.0f / 120, 16), base, 1e-4f);
}

TEST(DragHandler, EachDragBeginMakesAFreshReferenceCamera) {
    SelectionScene s;
    s.select->setSelected();
    dragBy(s, {0, 100});
    dragBy(s, {0, 100});
    s.engine.step(); // the destroyed one is gone at the end of a frame
    int cameras = 0;
    s.scene.forEachObject([&](GameObject& go) {
        if (go.name() != "TMPCamera") return;
        ++cameras;
        const Camera* c = go.getComponent<Camera>();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->cullingMask, 0u);
        EXPECT_EQ(c->clearFlags, CameraClearFlags::Nothing);
        EXPECT_EQ(go.transform().position(), Vec3(0));
    });
    EXPECT_EQ(cameras, 1) << "the last reference camera stays, the earlier one is destroyed";
}

// The door becomes selected while a finger already drags it (an anchoring selects it): the drag
// has had no begin for this door.
Vec3 selectMidDrag(SelectionScene& s) {
    const Vec2 at = s.doorCentre();
    s.fingerDown(0, at);
    s.fingerTo(0, at + Vec2(0, 300)); // begins while not selected: ignored
    const Vec3 before = s.door->transform().position();
    s.select->activateDoor();
    s.fingerTo(0, at + Vec2(0, 320));
    const Vec3 first = s.door->transform().position() - before;
    s.fingerTo(0, at + Vec2(0, 340));
    EXPECT_GT(s.door->transform().position().z, before.z) << "the drag goes on from where the finger is";
    s.fingerUp(0);
    return first;
}

TEST(DragHandler, AMovementWithoutABeginStartsTheDragInsteadOfJumping) {
    {
        SelectionScene s; // no reference camera yet
        LogCapture log;
        EXPECT_EQ(selectMidDrag(s), Vec3(0));
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
    }
    {
        SelectionScene s; // an earlier drag left its reference point far away
        s.select->setSelected();
        dragBy(s, {0, -600});
        s.select->deselect();
        s.door->transform().setPosition(Vec3(0));
        EXPECT_EQ(selectMidDrag(s), Vec3(0));
    }
}

TEST(DragHandler, WithoutTheTrackerCameraItSaysSoAndMovesNothing) {
    SelectionScene s;
    s.scene.createObject("Second drag")->addComponent<DragHandler>(); // no camera set
    s.engine.step();
    s.select->setSelected();
    LogCapture log;
    EXPECT_GT(dragBy(s, {0, 200}).z, 0.05f) << "the complete handler still moves the door";
    EXPECT_TRUE(log.contains("E doorsight: [Second drag] DragHandler.TrackerARCamera is not set"));
}

} // namespace
} // namespace ds
