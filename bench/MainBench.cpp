// The app's main scene as the phone runs it: a frame that draws nothing new must leave almost all of
// a 60 Hz frame (16.7 ms) free, a frame whose picture changes must fit in it (the phone moving in the
// room too, and with the door open in a wall), a start must reach its first frame in a tenth of a second, and a switch to the largest
// series (its door list rebuilt) must stay well below one frame.
#include "catalogue/SeriesManager.h"
#include "flow/FlowApp.h"
#include "flow/TempFolder.h"
#include "placement/WallPlacement.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "player/AppTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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

// Frames with the phone turning to and fro a third of a degree a frame, up to the limit either way.
void drawTurning(FlowApp& app, benchmark::State& state, float limitDegrees) {
    float turn = 0.3f;
    for (auto _ : state) {
        PhonePose& phone = app.input().state.phone;
        if (std::abs(phone.yawDegrees + turn) > limitDegrees) turn = -turn;
        phone.yawDegrees += turn;
        app.frame();
        app.graphics()->renderer().finish();
    }
}

// The phone turning in the room, as it mostly does there: every frame draws the room, the door and
// the interface anew. Turned to and fro a third of a degree a frame, as bench-frames --turn 0.3 does.
void BM_MainRoomFrameMoving(benchmark::State& state) {
    TempFolder data;
    FlowApp app(mainSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the main scene did not launch");
    if (!app.graphics()) return state.SkipWithError("no GL context");
    app.frames(30); // shaders, uploads and layouts settle
    drawTurning(app, state, 20);
}
BENCHMARK(BM_MainRoomFrameMoving)->Unit(benchmark::kMillisecond);

// The door in the wall ahead, in its frame, open with its arc on the floor and Maten shown, the
// phone turning to and fro as in BM_MainRoomFrameMoving: every frame draws it all anew.
void BM_RenderFrameWallDoor(benchmark::State& state) {
    TempFolder data;
    FlowApp app(mainSetup(data));
    if (!app.launch().empty()) return state.SkipWithError("the main scene did not launch");
    if (!app.graphics()) return state.SkipWithError("no GL context");
    auto click = [&](const char* path) {
        GameObject* o = findObjectByPath(app.scene(), path);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (b) b->click();
        app.frames(2);
        return b != nullptr;
    };
    PhonePose level;
    level.position = Vec3(0, 0, 3);
    level.pitchDegrees = 12;
    app.movePhone(level, 0);
    if (!click("Canvas/Configurator/Header/Plaats") || !click("Canvas/Room/ARMenu/In de muur") ||
        !click("Canvas/Room/DeurKnoppen/Open") || !click("Canvas/Room/DeurKnoppen/Maten"))
        return state.SkipWithError("a button of the room is missing");
    const auto* wall = app.scene().findFirstComponent<WallPlacement>();
    if (!wall || !wall->isInWall()) return state.SkipWithError("the door did not go into the wall");
    app.frames(90); // open, shaders and uploads settled
    drawTurning(app, state, 10);
}
BENCHMARK(BM_RenderFrameWallDoor)->Unit(benchmark::kMillisecond);

// A start of the app on the main scene until its first frame is drawn: the GL context and the
// renderer, the scene file and its templates, the assets, the components' start, the first frame.
// The GL driver stays loaded between starts, as the second start of a process finds it.
void BM_MainStartToFirstFrame(benchmark::State& state) {
    TempFolder data;
    for (auto _ : state) {
        auto app = std::make_unique<FlowApp>(mainSetup(data));
        if (!app->launch().empty()) return state.SkipWithError("the main scene did not launch");
        if (!app->graphics()) return state.SkipWithError("no GL context");
        app->graphics()->renderer().finish();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainStartToFirstFrame)->Unit(benchmark::kMillisecond);

// What any start costs before the app does anything: a GL context, the renderer, and one cleared
// frame of the phone's screen.
void BM_BareGlContextStart(benchmark::State& state) {
    std::string error;
    const auto device = findDeviceProfile("phone-ground", error);
    for (auto _ : state) {
        const std::unique_ptr<GlContext> context = createHeadlessGlContext();
        const std::unique_ptr<Renderer> renderer = context ? createGlRenderer() : nullptr;
        if (!renderer) return state.SkipWithError("no GL context");
        renderer->beginFrame(device->screenWidth, device->screenHeight);
        renderer->clear(true, true, {0, 0, 0, 1});
        renderer->endFrame();
        renderer->finish();
    }
}
BENCHMARK(BM_BareGlContextStart)->Unit(benchmark::kMillisecond);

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
        // the rasteriser's threads finish that frame here, not in the next switch
        if (app.graphics()) app.graphics()->renderer().finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainSeriesSwitchToLargest)->Iterations(60)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ds
