/*
 * Sorts a run's frame times once, reads the percentiles, the maximum and the late count from the
 * sorted list, and prints them as plain lines.
 */
#include "player/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace ds {

FrameTimeSummary summarizeFrameTimes(std::vector<double> times) {
    FrameTimeSummary s;
    s.frames = times.size();
    if (times.empty()) return s;
    std::sort(times.begin(), times.end());
    // The rank is ceil(p * n), at least 1, and the index one less: with 5 times, p50 gives
    // ceil(2.5) = 3, index 2.
    auto rank = [&](double p) { return times[size_t(std::max(1.0, std::ceil(p * double(times.size())))) - 1]; };
    s.p50 = rank(0.50);
    s.p90 = rank(0.90);
    s.p99 = rank(0.99);
    s.max = times.back();
    s.late = size_t(times.end() - std::upper_bound(times.begin(), times.end(), kFrameBudgetMs));
    return s;
}

void printFrameTimes(const FrameTimeSummary& s, std::ostream& out) {
    out << "frames " << s.frames << "\n"
        << "p50 " << s.p50 << " ms\np90 " << s.p90 << " ms\np99 " << s.p99 << " ms\nmax " << s.max << " ms\n"
        << "over 16.7 ms " << s.late << " of " << s.frames << "\n";
}

} // namespace ds
