/*
 * Projects the corners of a door of known size through the engine's own camera, gives the screen
 * points to the solver and compares the returned lens and pose with the camera that made them. The
 * check also runs the other way: the camera takes over the solved pose and field of view, and the
 * door projected again must land on the marks. Both directions use the one fixture camera, so what
 * a projection shows depends on the pose set last. The final test needs no camera and feeds
 * hand-made corners that must be refused, each for its own reason.
 */
#include "platform/camera/RectangleCameraSolve.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ds {
namespace {

// In the same unit as the camera positions; the known size is what gives the solved position its
// scale.
constexpr float kDoorWidth = 0.93f, kDoorHeight = 2.115f;

// A photo taken by the engine's own camera: its pose and lens, and the photo's size.
struct View {
    const char* name;
    int width, height;
    // The vertical angle in degrees, for upright and lying photos alike: the focal length is
    // derived from it with the height.
    float fieldOfView;
    Vec3 position;
    Vec3 lookAt;
    float rollDegrees;
    // A long lens sees little perspective, so its distance is known to about 1 % of it: 3.3 m away,
    // 2 px of marking error moves it up to 3 cm along the line of sight.
    float positionTolerance = 0.02f;
};

// Phone photos at full size; each view sees the door at an angle in both directions, which is what
// lets the perspective tell the lens (a square-on view cannot: see below).
const View kViews[] = {
    {"tilted, looking down with a roll", 4032, 3024, 60, {1.5f, 2.0f, -1.5f}, {0, 1.0f, 0}, 6},
    {"off-centre, the door at the photo's side", 4032, 3024, 55, {-1.5f, 1.9f, -1.7f}, {0.7f, 0.9f, 0.3f}, -2},
    {"wide, close and from the side", 3024, 4032, 80, {1.2f, 1.6f, -1.5f}, {0, 1.15f, 0}, 0},
    {"tele, from across a room", 3024, 4032, 36, {1.9f, 2.6f, -2.3f}, {0, 1.15f, 0}, 3, 0.03f},
};

class RectangleCameraSolveTest : public ::testing::Test {
protected:
    RectangleCameraSolveTest() : input(engine, std::make_unique<ScriptedInputSource>()) {
        camera = engine.scene().createObject("photo camera")->addComponent<Camera>();
    }
    void useView(const View& view) {
        auto& script = *static_cast<ScriptedInputSource*>(input.source());
        script.state.screenWidth = view.width;
        script.state.screenHeight = view.height;
        // The new screen size is set before this step, so the engine has run a frame with it
        // before a corner is projected.
        engine.step();
        const Vec3 forward = glm::normalize(view.lookAt - view.position);
        // A roll of 6 degrees leans this to (0.105, 0.995, 0). It is not square to a forward that
        // looks down, so it serves lookRotation as a hint for up.
        const Vec3 up(std::sin(view.rollDegrees * kDegToRad), std::cos(view.rollDegrees * kDegToRad), 0);
        camera->transform().setPosition(view.position);
        camera->transform().setRotation(lookRotation(forward, up));
        camera->fieldOfView = view.fieldOfView;
    }
    // The door's corners as the camera sees them, on screen.
    RectangleCorners photographedCorners() const {
        RectangleCorners out;
        const auto points = rectangleCornerPoints(kDoorWidth, kDoorHeight);
        // The conversion drops the depth. The corners keep the order of rectangleCornerPoints,
        // which is the order the solver is given them in.
        for (int i = 0; i < 4; ++i) out[i] = Vec2(camera->worldToScreenPoint(points[i]));
        return out;
    }
    Engine engine;
    Input input;
    Camera* camera = nullptr;
};

TEST_F(RectangleCameraSolveTest, FindsTheLensAndPoseFromExactAndFromRoughlyMarkedCorners) {
    // A fixed seed, so a failing try can be repeated with the same marking errors.
    std::mt19937 random(20270103);
    std::uniform_real_distribution<float> twoPixels(-2, 2);
    for (const View& view : kViews) {
        useView(view);
        // In pixels: 3024 high at 60 degrees gives 1512 / tan(30) = 2619, so the 2 % allowed below
        // is about 52 px.
        const float focal = view.height / 2.0f / std::tan(view.fieldOfView * kDegToRad / 2);
        // The true pose is kept aside because the trials move the camera to each solved pose.
        const Vec3 position = camera->transform().position();
        const Quat rotation = camera->transform().rotation();
        const RectangleCorners exact = photographedCorners();
        for (Vec2 corner : exact)
            ASSERT_TRUE(corner.x > 0 && corner.y > 0 && corner.x < view.width && corner.y < view.height) << view.name << ": the door is in the photo, not at " << corner.x << ", " << corner.y;
        for (int trial = 0; trial < 25; ++trial) {
            // Each try starts again from the exact corners, so marking errors do not add up. Try 0
            // stays exact and gets the tight tolerances.
            RectangleCorners marks = exact;
            if (trial > 0)
                for (Vec2& mark : marks) mark += Vec2(twoPixels(random), twoPixels(random));
            const std::string what = std::string(view.name) + (trial == 0 ? ", exact" : ", marked within 2 px, try " + std::to_string(trial));
            const RectangleCameraSolve solve = solveRectangleCamera(marks, kDoorWidth, kDoorHeight, view.width, view.height);
            ASSERT_TRUE(solve.ok) << what << ": " << solve.error;
            EXPECT_TRUE(solve.focalFromPhoto) << what;
            EXPECT_NEAR(solve.focalLength, focal, (trial == 0 ? 0.001f : 0.02f) * focal) << what;
            EXPECT_LT(glm::length(solve.position - position), trial == 0 ? 0.001f : view.positionTolerance) << what;
            EXPECT_LT(angleBetween(solve.rotation, rotation), trial == 0 ? 0.05f : 0.5f) << what;

            // the door drawn from the solved camera lands on the marks
            camera->transform().setPosition(solve.position);
            camera->transform().setRotation(solve.rotation);
            camera->fieldOfView = solve.fieldOfView;
            const RectangleCorners drawn = photographedCorners();
            // Eight marked coordinates stand against seven unknowns, six of pose and one of lens,
            // so rough marks cannot in general be met exactly. An error of 2 px on both axes is
            // 2.83 px long, which is how far the true camera itself may miss a mark; hence the
            // limit of 3.
            for (int i = 0; i < 4; ++i) EXPECT_LT(glm::length(drawn[i] - marks[i]), 3.0f) << what << ", corner " << i;
            camera->transform().setPosition(position);
            camera->transform().setRotation(rotation);
            camera->fieldOfView = view.fieldOfView;
        }
    }
}

TEST_F(RectangleCameraSolveTest, ADoorSeenSquarelyAssumesATypicalLensAndStillCoversTheMarks) {
    // straight on, the perspective cannot tell a wide lens near from a long one far
    const View view{"straight on", 1600, 1200, 50, {0, 1.05f, -3}, {0, 1.05f, 0}, 0};
    useView(view);
    const RectangleCorners marks = photographedCorners();
    const RectangleCameraSolve solve = solveRectangleCamera(marks, kDoorWidth, kDoorHeight, view.width, view.height);
    ASSERT_TRUE(solve.ok) << solve.error;
    // The solved position is not compared with the view's: an assumed lens moves the camera nearer
    // or farther in proportion. Only the picture it gives is held to the marks.
    EXPECT_FALSE(solve.focalFromPhoto);
    EXPECT_FLOAT_EQ(solve.focalLength, typicalFocalLength(view.width, view.height));
    camera->transform().setPosition(solve.position);
    camera->transform().setRotation(solve.rotation);
    camera->fieldOfView = solve.fieldOfView;
    const RectangleCorners drawn = photographedCorners();
    for (int i = 0; i < 4; ++i) EXPECT_LT(glm::length(drawn[i] - marks[i]), 1.0f) << "corner " << i;
    // This allows about 8 degrees off the straight line to the door.
    EXPECT_GT(forwardAxis(solve.rotation).z, 0.99f) << "it still looks at the door";
}

TEST(RectangleCameraSolve, RefusesCornersNoDoorwayCouldMake) {
    // Corners run bottom left, bottom right, top right, top left with y upwards, which is
    // counterclockwise. Swapping one pair makes the outline cross itself; swapping both pairs
    // uncrosses it but leaves it clockwise, so that case has a refusal of its own.
    const struct {
        const char* why;
        RectangleCorners corners;
        const char* says;
        RectangleRefusal refusal;
    } cases[] = {
        {"three corners in a line", {Vec2(100, 100), Vec2(500, 100), Vec2(900, 100), Vec2(200, 900)}, "in a line", RectangleRefusal::InALine},
        {"the top corners swapped", {Vec2(100, 100), Vec2(500, 120), Vec2(120, 900), Vec2(480, 880)}, "crossed", RectangleRefusal::Crossed},
        {"the bottom corners swapped", {Vec2(500, 120), Vec2(100, 100), Vec2(480, 880), Vec2(120, 900)}, "crossed", RectangleRefusal::Crossed},
        {"clockwise: left and right swapped", {Vec2(500, 120), Vec2(100, 100), Vec2(120, 900), Vec2(480, 880)}, "wrong way round",
         RectangleRefusal::WrongWayRound},
        {"one corner pushed inside", {Vec2(100, 100), Vec2(500, 120), Vec2(200, 300), Vec2(120, 900)}, "inside", RectangleRefusal::Dented},
        {"all on one spot", {Vec2(300, 300), Vec2(302, 300), Vec2(302, 303), Vec2(300, 303)}, "too close", RectangleRefusal::TooClose},
        {"a corner off the number line", {Vec2(NAN, 100), Vec2(500, 120), Vec2(480, 880), Vec2(120, 900)}, "not a point",
         RectangleRefusal::NotAPoint},
    };
    for (const auto& c : cases) {
        const RectangleCameraSolve solve = solveRectangleCamera(c.corners, kDoorWidth, kDoorHeight, 1600, 1200);
        EXPECT_FALSE(solve.ok) << c.why;
        // Only a fragment of the message is looked for, so its wording may change around it; the
        // refusal value must match exactly.
        EXPECT_NE(solve.error.find(c.says), std::string::npos) << c.why << ": " << solve.error;
        EXPECT_EQ(solve.refusal, c.refusal) << c.why;
    }
    // The same four points as in the swapped cases, now in order: accepting them shows that those
    // were refused for their order and not their places.
    const RectangleCorners fine{Vec2(100, 100), Vec2(500, 120), Vec2(480, 880), Vec2(120, 900)};
    EXPECT_TRUE(solveRectangleCamera(fine, kDoorWidth, kDoorHeight, 1600, 1200).ok);
    EXPECT_EQ(solveRectangleCamera(fine, kDoorWidth, kDoorHeight, 1600, 1200).refusal, RectangleRefusal::None);
    // These corners are known to be good, so the refusals below can only come from the zero door
    // width and the zero photo width.
    const RectangleCameraSolve noWidth = solveRectangleCamera(fine, 0, kDoorHeight, 1600, 1200);
    EXPECT_NE(noWidth.error.find("width and height"), std::string::npos);
    EXPECT_EQ(noWidth.refusal, RectangleRefusal::Size);
    const RectangleCameraSolve noPixels = solveRectangleCamera(fine, kDoorWidth, kDoorHeight, 0, 1200);
    EXPECT_NE(noPixels.error.find("no pixels"), std::string::npos);
    EXPECT_EQ(noPixels.refusal, RectangleRefusal::NoPhoto);
}

} // namespace
} // namespace ds
