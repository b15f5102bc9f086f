/*
 * Times two CPU-heavy jobs: parsing a large OBJ text and stepping a scene full of animated
 * objects. The mesh text and the animation controller are both made in code before timing starts,
 * so neither benchmark reads a file.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/ObjLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// A 128 x 128 grid of quads with uvs and normals: about 33k triangles, a detailed door model.
std::string gridObj() {
    const int n = 128;
    std::string text;
    // One more vertex than quads along each side: 129 x 129 = 16,641 positions, each followed by
    // its uv, so both share the same index.
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            text += "v " + std::to_string(x * 0.01) + " " + std::to_string(y * 0.01) + " " +
                    std::to_string(0.002 * std::sin(x * 0.3)) + "\n";
            text += "vt " + std::to_string(x / double(n)) + " " + std::to_string(y / double(n)) + "\n";
        }
    text += "vn 0 0 1\n";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // OBJ indices start at 1 and a row holds n + 1 vertices. The first quad is a = 1, b =
            // 2, c = 131, d = 130, which walks round its edge rather than crossing it.
            const int a = y * (n + 1) + x + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            // Writes "f 1/1/1 2/2/1 131/131/1 130/130/1" for that quad; the last number is the
            // single shared normal.
            for (int i : {a, b, c, d}) text += (i == a ? "f " : " ") + std::to_string(i) + "/" + std::to_string(i) + "/1";
            text += "\n";
        }
    return text;
}

void BM_ParseObj(benchmark::State& state) {
    const std::string text = gridObj();
    for (auto _ : state) {
        // The mesh lives for one iteration, so freeing it is timed along with the parse.
        std::string error;
        auto mesh = ds::parseObj(text, error);
        benchmark::DoNotOptimize(mesh);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseObj)->Unit(benchmark::kMillisecond);

// One frame of 200 floating doors, each animating its pose.
void BM_AnimatorFrame(benchmark::State& state) {
    std::string error;
    // Position and rotation both end where they began (0.1 high, and 360 degrees as 0), so the
    // loop has no jump. The doors are all given this one controller.
    auto controller = ds::parseAnimatorController(R"({"states": [{"name": "Floating", "clip": {"length": 1.2, "loop": true,
        "position": [{"time": 0, "value": [0, 0.1, 0]}, {"time": 0.6, "value": [0, 0.14, 0]}, {"time": 1.2, "value": [0, 0.1, 0]}],
        "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.2, "value": [0, 360, 0]}]}}]})",
                                                  error);
    ds::Engine engine;
    for (int i = 0; i < 200; ++i)
        engine.scene().createObject("Door")->addComponent<ds::Animator>()->controller = controller;
    engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_AnimatorFrame);

} // namespace
