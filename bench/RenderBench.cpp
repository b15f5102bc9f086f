// A phone frame must draw within a 60 Hz display's 16.7 ms on the CPU rasteriser; a screenshot
// must encode at least five times faster than stb_image_write manages on the same pixels, into a
// file no larger than stb's; a burst of captures must keep memory flat.
#include "platform/camera/Camera.h"
#include "platform/capture/PngEncoder.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/font/Font.h"
#include "platform/font/TextLayout.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/RoomBackground.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

// The reference writer, compiled into this file only; its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ds {
namespace {

RectTransform& addRect(Scene& scene, const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 size, Vec2 position) {
    auto& rt = static_cast<RectTransform&>(scene.createObject(name, parent, std::make_unique<RectTransform>())->transform());
    rt.setAnchorMin(anchorMin);
    rt.setAnchorMax(anchorMax);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return rt;
}

// The door standing in the simulated room behind a full-screen grid of 40 door tiles with names.
struct TileScene {
    Engine engine;
    std::unique_ptr<Input> input;
    std::unique_ptr<Graphics> graphics;

    TileScene() {
        auto source = std::make_unique<ScriptedInputSource>();
        source->state.screenWidth = 1080;
        source->state.screenHeight = 1920;
        input = std::make_unique<Input>(engine, std::move(source));
        graphics = Graphics::start(engine, {});
        Scene& scene = engine.scene();

        GameObject* cameraObject = scene.createObject("AR Camera");
        cameraObject->transform().setLocalPosition(Vec3(0, 1.4f, 0));
        cameraObject->transform().setLocalEulerAngles(Vec3(10, 0, 0));
        cameraObject->addComponent<Camera>();
        cameraObject->addComponent<RoomBackground>();
        scene.createObject("Sun")->addComponent<Light>()->ambient = {0.3f, 0.3f, 0.3f, 1};
        GameObject* door = scene.createObject("Door");
        door->transform().setLocalPosition(Vec3(0, 1.05f, 2.8f));
        auto* renderer = door->addComponent<MeshRenderer>();
        renderer->mesh = makeBoxMesh(Vec3(0.9f, 2.1f, 0.04f));
        auto paint = std::make_shared<Material>();
        paint->color = {0.9f, 0.9f, 0.86f, 1};
        renderer->materials = {paint};

        RectTransform& canvas = addRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0), {1080, 1920}, {0, 0});
        canvas.gameObject().addComponent<Canvas>();
        for (int i = 0; i < 40; ++i) {
            const float x = 20 + float(i % 4) * 262, y = 20 + float(i / 4) * 188;
            RectTransform& tile = addRect(scene, "Tile", &canvas, Vec2(0), Vec2(0), {250, 176}, {x + 125, y + 88});
            tile.gameObject().addComponent<Image>()->color = {1, 1, 1, 0.8f};
            RectTransform& name = addRect(scene, "Name", &tile, Vec2(0), Vec2(1), {-16, -16}, {0, 0});
            auto* label = name.gameObject().addComponent<Label>();
            label->text = "Deur " + std::to_string(i + 1) + " Stompe opdek";
            label->fontSize = 30;
            label->color = {0.1f, 0.1f, 0.1f, 1};
            label->alignment = TextAlignment::LowerCenter;
        }
        engine.step();
    }
};

// The door turns a little each frame while the UI over it stays as it is.
void BM_RenderFrameDoorUi(benchmark::State& state) {
    TileScene scene;
    if (!scene.graphics) {
        state.SkipWithError("no GL context");
        return;
    }
    Transform& door = scene.engine.scene().findObject("Door")->transform();
    float angle = 0;
    for (auto _ : state) {
        angle = angle > 30 ? 0 : angle + 0.5f;
        door.setLocalEulerAngles(Vec3(0, angle, 0));
        scene.engine.step();
        scene.graphics->renderer().finish();
    }
}
BENCHMARK(BM_RenderFrameDoorUi)->Unit(benchmark::kMillisecond);

// Nothing on the screen changes from frame to frame.
void BM_RenderFrameUnchanged(benchmark::State& state) {
    TileScene scene;
    if (!scene.graphics) {
        state.SkipWithError("no GL context");
        return;
    }
    const uint64_t drawnBefore = scene.graphics->frames().framesDrawn();
    for (auto _ : state) {
        scene.engine.step();
        scene.graphics->renderer().finish();
    }
    state.counters["frames_drawn"] = double(scene.graphics->frames().framesDrawn() - drawnBefore);
}
BENCHMARK(BM_RenderFrameUnchanged)->Unit(benchmark::kMillisecond);

const FramePixels& benchFrame() {
    static const FramePixels frame = [] {
        TileScene scene;
        return scene.graphics ? scene.graphics->renderer().readFrame() : FramePixels{};
    }();
    return frame;
}

void BM_CapturePng(benchmark::State& state) {
    const FramePixels& f = benchFrame();
    if (f.empty()) {
        state.SkipWithError("no frame");
        return;
    }
    // As the capture service encodes: bottom-up RGBA from the GPU into an RGB file.
    PngSource source{f.rowFromTop(0), f.width, f.height, -ptrdiff_t(f.width) * 4, 4};
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png = encodePng(source, false);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_CapturePng)->Unit(benchmark::kMillisecond);

void BM_StbWritePng(benchmark::State& state) {
    const FramePixels& f = benchFrame();
    if (f.empty()) {
        state.SkipWithError("no frame");
        return;
    }
    // stb gets the easier input: packed RGB rows from the top down.
    std::vector<uint8_t> rgb(size_t(f.width) * f.height * 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * f.width + x) * 3 + c] = f.rowFromTop(y)[x * 4 + c];
    int bytes = 0;
    for (auto _ : state) {
        unsigned char* png = stbi_write_png_to_mem(rgb.data(), f.width * 3, f.width, f.height, 3, &bytes);
        benchmark::DoNotOptimize(png);
        STBIW_FREE(png);
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_StbWritePng)->Unit(benchmark::kMillisecond);

// One word of range(0) letters in a label box: once quadratic (100 000 letters took seconds).
void BM_LayoutOneLongWord(benchmark::State& state) {
    const std::shared_ptr<Font> face = Font::defaultFont();
    const std::u32string word(static_cast<size_t>(state.range(0)), U'x');
    const TextStyle style{.pixelSize = 20};
    for (auto _ : state) benchmark::DoNotOptimize(layoutText(*face, word, style, Vec2(300, 100)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutOneLongWord)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

// The process's peak resident memory in MB since the last reset (Linux).
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void resetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 120 screenshots requested in 120 consecutive frames, as quick taps on a share button would.
void BM_CaptureBurst(benchmark::State& state) {
    TileScene scene;
    if (!scene.graphics) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "doorsight-bench-burst";
    scene.graphics->capture().setDataFolder(folder.string());
    // the renderer's own memory settles over its first frames; measure only what captures add
    for (int i = 0; i < 120; ++i) scene.engine.step();
    double before = 0, peak = 0;
    for (auto _ : state) {
        scene.graphics->capture().waitForWrites();
        resetPeakRss();
        before = peakRssMb();
        std::vector<std::shared_ptr<CaptureOperation>> ops;
        for (int i = 0; i < 120; ++i) {
            ops.push_back(ScreenCapture::captureScreenshot("burst" + std::to_string(i) + ".png"));
            scene.engine.step();
        }
        while (!ops.back()->isDone()) {
            scene.engine.step();
            scene.graphics->capture().waitForWrites();
        }
        peak = peakRssMb();
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_rss_growth_mb"] = peak - before;
}
BENCHMARK(BM_CaptureBurst)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace ds
