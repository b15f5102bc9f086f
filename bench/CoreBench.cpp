/*
 * Times whole engine frames under two loads: a large scene where few objects have anything to
 * update, and a template that is copied and destroyed again each frame. Both build their objects
 * before the timed loop, so only the repeated work is measured.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public ds::Component {
public:
    int frames = 0;

protected:
    void onUpdate() override { ++frames; }
};

void BM_FrameEmptyComponents(benchmark::State& state) {
    ds::Engine engine;
    ds::Scene& scene = engine.scene();
    for (int i = 0; i < 10000; ++i) {
        ds::GameObject* go = scene.createObject("Object");
        // Every fifth object gets a Spinner: 2,000 of the 10,000, the rest being bare objects.
        if (i % 5 == 0) go->addComponent<Spinner>();
    }
    // Takes the components' first frame out of the measurement.
    engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_FrameEmptyComponents);

class Tagged : public ds::Component {
public:
    std::string label = "tile";
    float width = 0.9f;
    ds::Ref<ds::GameObject> partner;
};

// A 20-object tile template with a reflected component on each object, copied and destroyed.
void BM_InstantiateTemplate(benchmark::State& state) {
    ds::TypeRegistry::global()
        .add<Tagged>("Tagged")
        .field("label", &Tagged::label)
        .field("width", &Tagged::width)
        .field("partner", &Tagged::partner);
    ds::Engine engine;
    ds::Scene& scene = engine.scene();
    ds::GameObject* tile = scene.createTemplate("Tile");
    tile->addComponent<Tagged>();
    // Starts at 1 because the tile itself is the first of the 20 objects.
    for (int i = 1; i < 20; ++i) {
        ds::GameObject* part = scene.createObject("Part", &tile->transform());
        // Each part refers to the template's root, so the references lie inside the tree being
        // copied.
        part->addComponent<Tagged>()->partner = tile;
    }
    ds::GameObject* holder = scene.createObject("Holder");
    for (auto _ : state) {
        ds::GameObject* copy = ds::instantiate(*tile, &holder->transform());
        ds::destroy(copy);
        // The frame is inside the timed loop: one iteration is a copy, a destroy and a step.
        engine.step();
    }
}
BENCHMARK(BM_InstantiateTemplate);

} // namespace
