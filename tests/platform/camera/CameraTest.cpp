/*
 * Checks the camera's conversions between screen, viewport and world space, its rays and matrices,
 * and which cameras are found and in what order. The fixture gives the input service a scripted
 * source with an 800 by 600 screen and steps the engine once before a test makes its cameras. Some
 * conversions are tested by going there and back, others against angles and distances that can be
 * worked out by hand.
 */
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace ds {
namespace {

// The text in what tells the checks apart in a failure, because the line reported lies in this
// helper and not in the test.
void expectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() : input(engine, std::make_unique<ScriptedInputSource>()) {
        script().state.screenWidth = 800;
        script().state.screenHeight = 600;
        engine.step();
    }
    // The cast relies on the constructor having installed a ScriptedInputSource; with another kind
    // of source it would be undefined behaviour.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    Camera* makeCamera(const std::string& name, Vec3 position, Vec3 euler, const std::string& tag = "") {
        GameObject* go = engine.scene().createObject(name);
        go->setTag(tag);
        go->transform().setPosition(position);
        go->transform().setEulerAngles(euler);
        return go->addComponent<Camera>();
    }
    // Declared before input, whose constructor takes the engine: members are built in this order
    // and destroyed in reverse, so the engine outlives the input.
    Engine engine;
    Input input;
};

TEST_F(CameraTest, ScreenWorldScreenRoundTripsWithATurnedCamera) {
    Camera* cam = makeCamera("cam", {1, 2, -3}, {20, 30, 5});
    cam->fieldOfView = 50;
    // x and y are pixels and z is the depth. The last point lies outside the 800 by 600 screen, so
    // the conversions must not clamp.
    const std::vector<Vec3> screenPoints = {{0, 0, 0.3f}, {400, 300, 1}, {800, 600, 7.5f}, {123, 456, 2}, {-50, 900, 20}};
    for (Vec3 s : screenPoints) {
        const Vec3 world = cam->screenToWorldPoint(s);
        expectNear(cam->worldToScreenPoint(world), s, 1e-2f, "screen round trip");
        expectNear(cam->viewportToWorldPoint(cam->screenToViewportPoint(s)), world, 1e-4f, "through the viewport");
        // the depth is the distance along the camera's forward axis
        EXPECT_NEAR(glm::dot(world - cam->transform().position(), cam->transform().forward()), s.z, 1e-4f);
    }
    const std::vector<Vec3> worldPoints = {{0, 0, 0}, {5, -1, 8}, {-3, 4, 2}};
    for (Vec3 w : worldPoints) expectNear(cam->screenToWorldPoint(cam->worldToScreenPoint(w)), w, 1e-3f, "world round trip");
}

TEST_F(CameraTest, ViewportMapsOntoTheFieldOfViewAndTheScreenAspect) {
    Camera* cam = makeCamera("cam", {0, 1, 0}, {0, 90, 0}); // looking along +x
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    expectNear(cam->worldToScreenPoint({10, 1, 0}), {400, 300, 10}, 1e-3f, "the forward axis is the centre");
    // The top edge of the viewport lies half the vertical field of view above the forward axis.
    // The 30 degrees below therefore expect a default fieldOfView of 60.
    const Ray top = cam->viewportPointToRay({0.5f, 1, 0});
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, Vec3(1, 0, 0)))), 30.0f, 1e-3f);
    EXPECT_GT(top.direction.y, 0);
    const Ray right = cam->screenPointToRay({800, 300, 0});
    EXPECT_LT(right.direction.z, 0) << "screen right is the camera's right, world -z here";
    // The camera sits at x = 0 and looks along +x, so the expected x of 0.3 is the near distance
    // itself.
    const Vec3 nearCentre = cam->viewportPointToRay({0.5f, 0.5f, 0}).origin;
    expectNear(nearCentre, {0.3f, 1, 0}, 1e-5f, "rays start on the near plane");

    // the projection matrix agrees with the conversions
    const Vec3 w{6, 2, -1.5f};
    const Vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vec4(w, 1);
    const Vec3 viewport = cam->worldToViewportPoint(w);
    // Dividing by w gives coordinates from -1 to 1 across the view; times 0.5 plus 0.5 moves them
    // to the viewport's 0 to 1.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = makeCamera("untagged", {}, {});
    Camera* disabled = makeCamera("disabled", {}, {}, "main");
    disabled->setEnabled(false);
    Camera* inactive = makeCamera("inactive", {}, {}, "main");
    inactive->gameObject().setActive(false);
    Camera* first = makeCamera("first", {}, {}, "main");
    Camera* second = makeCamera("second", {}, {}, "main");
    // Two cameras made earlier carry the tag as well, so a search that ignored either the
    // component's or the object's state would return the wrong one.
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabled last but created before second, it still wins: the order of enabling does not
    // matter.
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);

    second->depth = -1;
    untagged->depth = 2;
    // Lowest depth first: second has -1, disabled keeps its default, which must fall between, and
    // untagged has 2. first is disabled and inactive sits on an inactive object, so both are left
    // out.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, disabled, untagged}));
}

} // namespace
} // namespace ds
