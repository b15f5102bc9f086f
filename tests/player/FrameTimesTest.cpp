/*
 * Checks summarizeFrameTimes against hand-worked percentiles, maxima and late counts, then the
 * late count in the printed text.
 */
#include "player/FrameTimes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ds {
namespace {

TEST(FrameTimesTest, PercentilesAndLateFramesOfARun) {
    struct Case {
        const char* name;
        std::vector<double> times;
        double p50, p90, p99, max;
        size_t late;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i * 0.2); // 0.2 .. 20 ms, out of order
    // Percentiles are times from the run itself, not interpolated: of three sorted times p50 is
    // the second (1.5 rounded up) and p90 the third (2.7 rounded up).
    const Case cases[] = {
        {"none", {}, 0, 0, 0, 0, 0},
        {"one frame", {5}, 5, 5, 5, 5, 0},
        {"a budget exactly met is not late", {16.0, kFrameBudgetMs, 17.0}, kFrameBudgetMs, 17, 17, 17, 1},
        {"a hundred frames", hundred, 10.0, 18.0, 19.8, 20, 17}, // 16.8 .. 20 are late
    };
    for (const Case& c : cases) {
        const FrameTimeSummary s = summarizeFrameTimes(c.times);
        EXPECT_EQ(s.frames, c.times.size()) << c.name;
        EXPECT_DOUBLE_EQ(s.p50, c.p50) << c.name;
        EXPECT_DOUBLE_EQ(s.p90, c.p90) << c.name;
        EXPECT_DOUBLE_EQ(s.p99, c.p99) << c.name;
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.name;
        EXPECT_EQ(s.late, c.late) << c.name;
    }
    std::ostringstream out;
    // Only the 20 is over the budget, hence 1 of 2.
    printFrameTimes(summarizeFrameTimes({20, 1}), out);
    EXPECT_NE(out.str().find("over 16.7 ms 1 of 2"), std::string::npos) << out.str();
}

} // namespace
} // namespace ds
