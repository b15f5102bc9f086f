// Pointer look-ups run for every finger on every frame it moves: they must stay well under a
// millisecond on the app's largest screens (a door grid of a few hundred tiles, a room of colliders).
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <benchmark/benchmark.h>

namespace ds {
namespace {

// The scene object takes ownership of the new RectTransform, and the downcast relies on
// transform() returning that same instance. Callers get a reference that is usable only while the
// object exists.
RectTransform& addRect(Scene& scene, const char* name, Transform* parent, Vec2 size, Vec2 position) {
    auto& rt = static_cast<RectTransform&>(scene.createObject(name, parent, std::make_unique<RectTransform>())->transform());
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return rt;
}

void BM_UiRaycastOverTileGrid(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    RectTransform& canvas = addRect(scene, "canvas", nullptr, {1080, 1920}, {0, 0});
    canvas.gameObject().addComponent<Canvas>();
    RectTransform& list = addRect(scene, "list", &canvas, {1080, 1600}, {0, 0});
    list.gameObject().addComponent<Image>();
    auto* scroll = list.gameObject().addComponent<ScrollView>();
    RectTransform& content = addRect(scene, "content", &list, {1080, 40000}, {0, -19200});
    scroll->content = &content;
    const int tiles = static_cast<int>(state.range(0));
    for (int i = 0; i < tiles; ++i) {
        // Two columns: i % 2 picks x -280 or 281, and the integer division i / 2 gives the row,
        // each 422 units lower. Tile 3 is column 1, row 1, so it sits at (281, 19378).
        RectTransform& tile = addRect(scene, "tile", &content, {500, 400}, {(i % 2) * 561.0f - 280, 19800 - (i / 2) * 422.0f});
        tile.gameObject().addComponent<Image>();
        tile.gameObject().addComponent<Button>();
        addRect(scene, "name", &tile, {480, 60}, {0, -150}).gameObject().addComponent<Label>();
    }
    // The scene is built before this loop, so only the look-up is timed; DoNotOptimize keeps its
    // unused result from being dropped.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::raycastUi({300, 900}));
}
BENCHMARK(BM_UiRaycastOverTileGrid)->Arg(50)->Arg(300);

void BM_PhysicsRaycastAll(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = engine.scene().createObject("box");
        // Rows of 20 boxes, x from -10 to 9 and z from 2 upwards. Box 30 is column 10, row 1, so
        // it lands at x 0, z 3.
        go->transform().setPosition({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20) + 2});
        go->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    }
    // At x 0.1 the ray runs along z through the column at x 0, so each full row offers one box to
    // hit: 1 for 20 boxes, 20 for 400.
    const Ray ray({0.1f, 0, 0}, {0, 0, 1});
    for (auto _ : state) benchmark::DoNotOptimize(Physics::raycastAll(ray));
}
BENCHMARK(BM_PhysicsRaycastAll)->Arg(20)->Arg(400);

} // namespace
} // namespace ds
