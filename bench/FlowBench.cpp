// The flow runner's own work per frame (finding and judging a target, feeding input, waiting for
// captures, following the phone) must stay under 5% of the frame it drives; loading a flow file
// grows linearly with its steps.
#include "flow/FlowApp.h"
#include "flow/FlowFile.h"
#include "flow/FlowTargets.h"
#include "flow/TempFolder.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceProfile.h"
#include "player/AppTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

namespace ds {
namespace {

FlowSetup catalogueSetup(const TempFolder& data) {
    registerAllTypes();
    std::string error;
    return {.scene = DOORSIGHT_SOURCE_DIR "/tests/flows/scenes/Catalogue.json",
            .device = findDeviceProfile("phone-ground", error),
            .dataFolder = data.path()};
}

// The app's own frame: the engine stepping the catalogue scene, drawing included.
void BM_AppFrame(benchmark::State& state) {
    TempFolder data;
    FlowApp app(catalogueSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the catalogue scene did not launch");
    for (auto _ : state) app.engine().step();
}
BENCHMARK(BM_AppFrame)->Unit(benchmark::kMillisecond);

// A frame as a waiting flow step runs it: the target judged, a finger moved, the frame run.
// "overhead%" is the part of it that is not the app's frame.
void BM_FlowStepFrame(benchmark::State& state) {
    TempFolder data;
    FlowApp app(catalogueSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the catalogue scene did not launch");
    FlowTarget target;
    target.name = "Kies een serie";
    using Clock = std::chrono::steady_clock;
    double appSeconds = 0, flowSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(lookUp(target, app));
        app.input().moveTouch(0, Vec2(540, 900)); // no finger down: only the edit
        app.frame();
        const auto mid = Clock::now();
        app.engine().step();
        const auto end = Clock::now();
        flowSeconds += std::chrono::duration<double>(mid - start).count();
        appSeconds += std::chrono::duration<double>(end - mid).count();
    }
    state.counters["overhead%"] = appSeconds > 0 ? 100 * (flowSeconds - appSeconds) / appSeconds : 0;
}
BENCHMARK(BM_FlowStepFrame)->Unit(benchmark::kMillisecond);

// Loading a flow file of N steps, every one checked: time grows with N, not with its square.
void BM_LoadFlowSteps(benchmark::State& state) {
    registerAllTypes(); // the device profile's loader
    TempFolder folder;
    const std::string file = folder.path() + "/steps.yaml";
    {
        std::ofstream out(file);
        out << "scene: " DOORSIGHT_SOURCE_DIR "/tests/flows/scenes/Catalogue.json\n---\n- launch\n";
        static const char* kSteps[] = {"- tapOn: \"Kies een serie\"\n", "- wait: 0.5\n",
                                       "- assertText: { path: \"Canvas/Header/Title\", equals: \"SERIE: LINDEN\" }\n",
                                       "- drag: { on: { point: \"50%,70%\" }, by: [200, 0], seconds: 0.5 }\n"};
        for (long long i = 1; i < state.range(0); ++i) out << kSteps[i % 4];
    }
    for (auto _ : state) {
        const FlowFileLoad load = loadFlowFile(file);
        if (!load.flow) return state.SkipWithError(load.error.c_str());
        benchmark::DoNotOptimize(load.flow->steps.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadFlowSteps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace ds
