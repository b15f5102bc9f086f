#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "player/AppTypes.h"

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
        if (i % 5 == 0) go->addComponent<Spinner>();
    }
    engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_FrameEmptyComponents);

} // namespace
