#include "platform/camera/RectangleCameraSolve.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of a handle's drag: the camera solved anew from corners seen at an angle (the lens
// found from the photo) and from corners seen square on (the lens assumed, solved twice).
void BM_SolveDoorwayCamera(benchmark::State& state) {
    const bool squareOn = state.range(0) != 0;
    const ds::RectangleCorners corners =
        squareOn ? ds::RectangleCorners{ds::Vec2(500, 200), ds::Vec2(700, 200), ds::Vec2(700, 680), ds::Vec2(500, 680)}
                 : ds::RectangleCorners{ds::Vec2(420, 180), ds::Vec2(690, 230), ds::Vec2(700, 800), ds::Vec2(410, 900)};
    for (auto _ : state) {
        ds::RectangleCameraSolve solve = ds::solveRectangleCamera(corners, 0.83f, 2.115f, 1200, 900);
        benchmark::DoNotOptimize(solve);
    }
}
BENCHMARK(BM_SolveDoorwayCamera)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
