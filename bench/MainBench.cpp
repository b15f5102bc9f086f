// The app's main scene as the phone runs it: a frame that draws nothing new must leave almost all of
// a 60 Hz frame (16.7 ms) free, a frame whose picture changes must fit in it, and a switch to the
// largest series (its door list rebuilt) must stay well below one.
#include "catalogue/SeriesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "player/AppTypes.h"
#include "player/FlowApp.h"
#include "player/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace ds {
namespace {

FlowSetup mainSetup(const TempFolder& data) {
    registerAllTypes();
    std::string error;
    return {.scene = DOORSIGHT_SOURCE_DIR "/assets/scenes/Main.json",
            .device = findDeviceProfile("phone-ground", error),
            .dataFolder = data.path(),
            .expansionFile = DOORSIGHT_EXPANSION_FILE};
}

// Nothing moves: the frame loop, the UI's events and layout, the placement components; no drawing.
void BM_MainFrameLogic(benchmark::State& state) {
    TempFolder data;
    FlowApp app(mainSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the main scene did not launch");
    app.frames(10);
    for (auto _ : state) app.engine().step();
}
BENCHMARK(BM_MainFrameLogic)->Unit(benchmark::kMicrosecond);

// The door turns a little each frame, so each frame is drawn: room, door, hardware and the UI.
void BM_MainRenderFrame(benchmark::State& state) {
    TempFolder data;
    FlowApp app(mainSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the main scene did not launch");
    if (!app.graphics()) return state.SkipWithError("no GL context");
    GameObject* door = app.scene().findObject("Door");
    if (!door) return state.SkipWithError("no Door in the main scene");
    float angle = 0;
    for (auto _ : state) {
        angle = angle > 30 ? 0 : angle + 0.5f;
        door->transform().setLocalEulerAngles(Vec3(0, angle, 0));
        app.engine().step();
        app.graphics()->renderer().finish();
    }
}
BENCHMARK(BM_MainRenderFrame)->Unit(benchmark::kMillisecond);

// From a small series to the largest of the built-in catalogue and back: the tiles destroyed and
// made; the frame after it (which draws) is not timed. That frame costs a hundred switches, so the
// iterations are few and fixed: the benchmark's own choice would run for minutes.
void BM_MainSeriesSwitchToLargest(benchmark::State& state) {
    TempFolder data;
    FlowApp app(mainSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the main scene did not launch");
    SeriesManager* manager = app.scene().findFirstComponent<SeriesManager>();
    if (!manager) return state.SkipWithError("no SeriesManager in the main scene");
    const std::string names[2] = {"Linden", "Ember"}; // 14 doors, the most; and a short list
    int n = 0;
    for (auto _ : state) {
        manager->activateSerie(names[n++ % 2]);
        state.PauseTiming();
        app.engine().step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainSeriesSwitchToLargest)->Iterations(60)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ds
