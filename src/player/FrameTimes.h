#pragma once
// Frame times of a headless run, summed up as a phone's display would judge them: percentiles and
// the frames that missed a 60 Hz refresh.
#include <iosfwd>
#include <vector>

namespace ds {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct FrameTimeSummary {
    size_t frames = 0;
    double p50 = 0, p90 = 0, p99 = 0, max = 0; // milliseconds
    size_t late = 0;                           // frames over kFrameBudgetMs
};

// Nearest-rank percentiles of the times (milliseconds, in any order).
FrameTimeSummary summarizeFrameTimes(std::vector<double> times);
void printFrameTimes(const FrameTimeSummary& summary, std::ostream& out);

} // namespace ds
