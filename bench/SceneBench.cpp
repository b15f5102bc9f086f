/*
 * Compares loading a large generated scene with merely parsing the same JSON. Both benchmarks take
 * their text from one cached string, whose first use also registers the component types that
 * loading needs. Each reports bytes per second over the same text, so the two rates can be set
 * directly against each other.
 */
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "player/AppTypes.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

class BenchTile : public ds::Component {
public:
    std::string label;
    float width = 0;
    ds::Vec3 offset{0, 0, 0};
    ds::Ref<ds::GameObject> partner;
    std::vector<std::string> tags;
};

class BenchCounter : public ds::Component {
public:
    int count = 0;
    bool visible = true;
    void add(int n) { count += n; }
};

// The strings here are the type names and keys that generatedScene writes, so a change on either
// side needs the same change on the other.
void registerBenchTypes() {
    ds::TypeRegistry& r = ds::TypeRegistry::global();
    r.add<BenchTile>("BenchTile")
        .field("label", &BenchTile::label)
        .field("width", &BenchTile::width)
        .field("offset", &BenchTile::offset)
        .field("partner", &BenchTile::partner)
        .field("tags", &BenchTile::tags);
    r.add<BenchCounter>("BenchCounter")
        .field("count", &BenchCounter::count)
        .field("visible", &BenchCounter::visible)
        .operation("add", &BenchCounter::add);
}

// 500 groups of a parent and 9 children: 5,000 objects, each with a transform and one or two
// components with strings, numbers, vectors, lists and references to other objects.
std::string generatedScene() {
    // Built by hand with separators written before each item but the first, since JSON allows no
    // trailing comma.
    std::string s = "{ \"scene\": \"Bench\", \"objects\": [\n";
    for (int g = 0; g < 500; ++g) {
        const std::string group = std::to_string(g);
        s += g ? ",\n" : "";
        s += "{ \"id\": \"g" + group + "\", \"name\": \"Group " + group +
             "\", \"transform\": { \"position\": [" + group + ", 0, 1.5], \"rotation\": [0, 90, 0] },"
             " \"components\": [ { \"type\": \"BenchCounter\", \"count\": " + group + ", \"visible\": true } ],"
             " \"children\": [";
        for (int c = 0; c < 9; ++c) {
            // The group number keeps ids unique: tile 3 of group 7 is "o7_3", and its partner
            // "#g7" is its own parent.
            const std::string id = group + "_" + std::to_string(c);
            s += c ? ", " : "";
            s += "{ \"id\": \"o" + id + "\", \"name\": \"Tile " + std::to_string(c) +
                 "\", \"transform\": { \"position\": [0.25, " + std::to_string(c) + ", 0], \"scale\": [1, 1, 1] },"
                 " \"components\": [ { \"type\": \"BenchTile\", \"label\": \"door " + id +
                 "\", \"width\": 0.9, \"offset\": [0, 0.1, 0], \"partner\": \"#g" + group +
                 "\", \"tags\": [\"a\", \"b\"] }";
            // Tiles 0, 3 and 6 carry a second component. With the parent's counter that makes 13
            // components a group, 6,500 in the scene.
            if (c % 3 == 0) s += ", { \"type\": \"BenchCounter\", \"count\": 3 }";
            s += " ] }";
        }
        s += "] }";
    }
    s += "\n] }\n";
    return s;
}

const std::string& sceneText() {
    // A static local is initialised once, on the first call, so registration and generation happen
    // once however often the benchmarks run. The returned reference stays valid between them.
    static const std::string text = [] {
        ds::registerAllTypes(); // transforms are set through their registered fields
        registerBenchTypes();
        return generatedScene();
    }();
    return text;
}

void BM_LoadScene(benchmark::State& state) {
    // Must be called before buildScene for more than its text: this benchmark registers no types
    // itself. It also keeps generation out of the timed loop.
    const std::string& text = sceneText();
    for (auto _ : state) {
        // The result is local to the iteration, so tearing down the 5,000 objects is part of the
        // measured time.
        ds::SceneBuildResult r = ds::buildScene(text, "bench.json");
        if (!r.ok()) state.SkipWithError(r.problems[0].text().c_str());
        benchmark::DoNotOptimize(r.scene);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The parse alone, for comparison: loading should stay within 3x of it.
void BM_ParseJsonOnly(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        // No callback, exceptions on, comments accepted: a syntax error would throw here instead
        // of giving a discarded value. Destroying the document is timed too, as destroying the
        // scene is above.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond);

} // namespace
