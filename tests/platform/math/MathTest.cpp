/*
 * Pins down the conventions of the math helpers that other code relies on: the direction and order
 * of Euler turns, the ranges of angles, the axes of a rotation and the order inside a transform.
 * The helpers are called as plain functions and the tests share no state. Expected vectors are
 * written out by hand, while some rotations are compared through angleBetween, which gives
 * degrees.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// Compares by component, so a failure shows which axis is off. The unnamed namespace keeps it
// local to this test.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RotationCase {
    Vec3 eulerDegrees;
    Vec3 vector;
    Vec3 rotated;
};

// Left-handed, y up, z forward; Euler angles are applied z, then x, then y.
TEST(Math, EulerRotatesVectorsWithOurConventions) {
    // The rows with two angles settle the order. For {90, 90, 0} forward first pitches to (0, -1,
    // 0) and the yaw leaves it there; yaw first would end at (1, 0, 0).
    const RotationCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right turns forward into right
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, // x before y
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z before y
        {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.eulerDegrees.x << "," << c.eulerDegrees.y << ","
                                        << c.eulerDegrees.z);
        expectNear(rotate(euler(c.eulerDegrees), c.vector), c.rotated);
    }
}

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
    // Pairs of input and expected angles. Pitch stays well inside plus or minus 90, where a
    // rotation has a single set of angles between 0 and 360.
    const std::pair<Vec3, Vec3> cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 270}, {45, 180, 270}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(testing::Message() << input.x << "," << input.y << "," << input.z);
        Vec3 angles = eulerAngles(euler(input));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            // The range is half open: a full turn has to come back as 0, not 360.
            EXPECT_LT(angles[i], 360.0f);
        }
        // compare as rotations: angles near 360 and 0 are the same
        EXPECT_LT(angleBetween(euler(angles), euler(expected)), 0.01f);
        // Stricter than the comparison of rotations: 359.999 in place of 0 would pass there and
        // fail here.
        expectNear(angles, expected, 0.01f);
    }
}

TEST(Math, AngleAxisAgreesWithEuler) {
    EXPECT_LT(angleBetween(angleAxis(90, {0, 1, 0}), euler({0, 90, 0})), 1e-3f);
    EXPECT_LT(angleBetween(angleAxis(-30, {1, 0, 0}), euler({-30, 0, 0})), 1e-3f);
    EXPECT_NEAR(angleBetween(identityRotation(), angleAxis(120, {0, 0, 1})), 120.0f, 1e-3f);
}

TEST(Math, LookRotationPointsForwardWithUpTowardsUp) {
    // The lengths differ on purpose of the check against the normalized direction. None is
    // vertical, as up could not settle the roll then.
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0.2f, -0.5f, 3}};
    for (const Vec3& d : directions) {
        Quat q = lookRotation(d);
        expectNear(forwardAxis(q), glm::normalize(d));
        EXPECT_NEAR(rightAxis(q).y, 0.0f, 1e-5f) << "no roll";
        // A horizontal right axis alone would also allow an upside-down result.
        EXPECT_GT(upAxis(q).y, 0.0f);
    }
    expectNear(eulerAngles(lookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
}

TEST(Math, AxesOfARotation) {
    Quat q = euler({0, 90, 0});
    expectNear(rightAxis(q), {0, 0, -1});
    expectNear(upAxis(q), {0, 1, 0});
    expectNear(forwardAxis(q), {1, 0, 0});
}

TEST(Math, TrsAppliesScaleThenRotationThenTranslation) {
    Mat4 m = trs({1, 2, 3}, euler({0, 90, 0}), {2, 2, 2});
    // The point (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves to (3, 2, 3). Its w of
    // 1 makes the translation count.
    Vec4 p = m * Vec4(0, 0, 1, 1);
    expectNear(Vec3(p), {3, 2, 3});
}

TEST(Math, AngleHelpers) {
    EXPECT_FLOAT_EQ(repeatDegrees(-90), 270);
    EXPECT_FLOAT_EQ(repeatDegrees(720), 0);
    // 10 - 350 is -340, which wraps to +20, the short way round.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    // Exactly half a turn could be either sign; it is reported as +180.
    EXPECT_FLOAT_EQ(deltaAngle(0, 180), 180);
}

} // namespace
} // namespace ds
