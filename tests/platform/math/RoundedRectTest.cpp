/*
 * Checks the geometry of rectangles with a separate radius per corner: fitting the radii, the
 * signed distance to the edge, pixel coverage, and the largest band that no corner cuts into. The
 * cases show the order of the radii: lower left, upper left, upper right, lower right.
 */
#include "platform/math/RoundedRect.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(RoundedRect, RadiiFitHalfTheShorterSideAndNeverGoNegative) {
    // Half the shorter side is 20, so 999 becomes 20 and -3 becomes 0.
    EXPECT_EQ(fitRadii({5, 10, 999, -3}, {100, 40}), (CornerRadii{5, 10, 20, 0}));
    EXPECT_EQ(fitRadii({8, 8, 8, 8}, {0, 40}), (CornerRadii{})) << "a rectangle without width has no corners";
}

TEST(RoundedRect, TheDistanceFollowsEachCornersOwnRadius) {
    const Rect r{10, 20, 100, 40}; // x 10..110, y 20..60
    const CornerRadii topOnly{0, 20, 20, 0};
    struct Case {
        const char* name;
        Vec2 p;
        float distance;
    };
    // Negative is inside, positive outside. The corner point (10, 60) is 20 * sqrt(2) from the
    // arc's centre (30, 40), so it lies about 8.28 outside.
    const Case cases[] = {
        {"the centre, 20 from the top and bottom", {60, 40}, -20},
        {"on a straight side", {10, 40}, 0},
        {"the square lower-left corner is the rectangle's", {10, 20}, 0},
        {"the upper-left corner point lies outside the arc", {10, 60}, std::sqrt(2.0f) * 20 - 20},
        {"on the upper-left arc, 45 degrees", {30 - 20 / std::sqrt(2.0f), 40 + 20 / std::sqrt(2.0f)}, 0},
        {"the upper-right arc's centre", {90, 40}, -20},
        {"beyond the right side", {115, 30}, 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(roundedRectDistance(r, topOnly, c.p), c.distance, 1e-4f) << c.name;
    // The three values match 0.5 - distance, held between 0 and 1.
    EXPECT_NEAR(roundedRectCoverage(r, topOnly, {12, 58}), 0.0f, 1e-6f) << "deep in the cut corner";
    EXPECT_NEAR(roundedRectCoverage(r, topOnly, {10.5f, 40}), 1.0f, 1e-6f) << "a pixel just inside a side";
    EXPECT_NEAR(roundedRectCoverage(r, topOnly, {10, 40}), 0.5f, 1e-6f) << "a pixel centred on the edge";
}

TEST(RoundedRect, TheSolidBandIsTheLargerOneNoCornerCuts) {
    struct Case {
        const char* name;
        Rect r;
        CornerRadii radii;
        Rect band;
    };
    // For the sheet, full width gives 90 x 72 = 6480 and full height 74 x 80 = 5920, so width
    // wins. The pill's radii are first fitted to 20.
    const Case cases[] = {
        {"square: all of it", {0, 0, 90, 80}, {}, {0, 0, 90, 80}},
        {"a sheet rounded at its top keeps its width", {0, 0, 90, 80}, {0, 8, 8, 0}, {0, 0, 90, 72}},
        {"a wide one rounded on the left keeps its height", {0, 0, 200, 40}, {10, 10, 0, 0}, {10, 0, 190, 40}},
        {"a pill keeps its middle", {0, 0, 100, 40}, {99, 99, 99, 99}, {20, 0, 60, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(roundedRectSolidBand(c.r, c.radii), c.band) << c.name;
}

} // namespace
} // namespace ds
