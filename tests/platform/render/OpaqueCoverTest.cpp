#include "platform/render/OpaqueCover.h"

#include <gtest/gtest.h>

#include <vector>

namespace ds {
namespace {

TEST(OpaqueCover, TheFrameShrinksByAreasThatSpanItFromAnEdge) {
    const PixelRect frame{0, 0, 100, 200};
    struct Case {
        const char* name;
        std::vector<PixelRect> opaque;
        PixelRect expected;
    };
    const Case cases[] = {
        {"nothing opaque", {}, frame},
        {"a bar at the top and one at the bottom", {{0, 180, 100, 20}, {0, 0, 100, 30}}, {0, 30, 100, 150}},
        {"a bar wider than the frame", {{-10, 190, 120, 40}}, {0, 0, 100, 190}},
        {"side panels", {{0, 0, 10, 200}, {80, 0, 20, 200}}, {10, 0, 70, 200}},
        // each bar reaches the edge only once the one below it has gone
        {"stacked bars, the outer listed last", {{0, 20, 100, 20}, {0, 0, 100, 20}}, {0, 40, 100, 160}},
        // it does not cover the pixels at its sides, so it leaves the frame whole
        {"a bar short of the full width", {{0, 0, 99, 50}}, frame},
        {"a box in the middle", {{20, 20, 60, 60}}, frame},
        {"an empty area", {{0, 0, 100, 0}}, frame},
        {"a sheet over all of it", {{0, 0, 100, 200}}, {0, 0, 0, 0}},
        {"a panel narrowing the frame, then a bar spanning what is left",
         {{0, 150, 60, 50}, {60, 0, 40, 200}}, {0, 0, 60, 150}},
    };
    for (const Case& c : cases) EXPECT_EQ(uncoveredArea(frame, c.opaque), c.expected) << c.name;
}

} // namespace
} // namespace ds
