// A series switch rebuilds the door list: every tile destroyed and one made from the templates per
// door of the new series, then the next frame. It runs on a tap, so it must stay far below a frame
// (100 us on average at 40 doors), and its cost per door must not grow with the list.
#include "catalogue/SeriesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "player/AppTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

namespace ds {
namespace {

// Two series of `doors` doors with display-name rules to apply, the door list's templates, and the
// hardware anchor every switch moves: a complete list, so a switch logs nothing but its events.
std::string catalogueScene(int doors) {
    std::string s = R"({ "scene": "SeriesSwitch", "objects": [
    { "id": "registry", "name": "SeriesManager",
      "components": [ { "type": "SeriesManager", "initialSerie": "Linden", "doorChoiceItemTemplate": "#tile",
        "doorChoiceRenderItemTemplate": "#picture", "doorChoicesContainer": "#content", "itemWidth": 520,
        "itemHeight": 424, "numItemsHorizontal": 2, "kiesSerie": "#kiesSerie", "kiesDeur": "#kiesDeur",
        "productInfo": "#info:ProductInfo", "draaiBeslagPositioner": "#hardware:BeslagPositioner" } ] },
    { "id": "hardware", "name": "BeslagPositioner",
      "components": [ { "type": "BeslagPositioner", "seriesManager": "#registry:SeriesManager", "vesperSerie": "#Quill:Serie",
        "vesperBeslagPostion": "#vesperAnchor", "vesperUltraBeslagPostion": "#otherAnchor", "otherSerieBeslagPosition": "#otherAnchor" } ] },
    { "id": "vesperAnchor", "name": "vesperAnchor", "transform": { "position": [0, 1, 0] } },
    { "id": "otherAnchor", "name": "otherAnchor", "transform": { "position": [0, 1.2, 0] } })";
    for (const char* serie : {"Linden", "Quill"}) {
        s += std::string(R"(, { "id": ")") + serie + R"(", "name": ")" + serie +
             R"(", "components": [ { "type": "Serie", "seriesManager": "#registry:SeriesManager" } ], "children": [)";
        for (int d = 0; d < doors; ++d) {
            s += d ? ", " : "";
            s += std::string(R"({ "name": ")") + serie + "_VTP" + std::to_string(doors - d) + "_FacetBlank" +
                 R"(", "components": [ { "type": "Product", "series": "#)" + serie + R"(:Serie", "rodWidth": 40 } ] })";
        }
        s += "] }";
    }
    s += R"(, { "id": "canvas", "name": "Canvas", "layer": 5, "rect": { "sizeDelta": [1080, 1920] }, "components": [ { "type": "Canvas" } ],
      "children": [
        { "id": "kiesSerie", "name": "kiesSerie", "rect": {} },
        { "id": "kiesDeur", "name": "kiesDeur", "rect": {}, "children": [ { "id": "content", "name": "Content", "rect": {} } ] },
        { "id": "info", "name": "productInfo", "rect": {}, "components": [ { "type": "ProductInfo" } ] } ] } ],
  "templates": [
    { "id": "tile", "name": "DoorTile", "layer": 5, "rect": { "sizeDelta": [496, 400] },
      "components": [ { "type": "Image" }, { "type": "DoorItemChoice", "productInfoLabel": "#rods:Label" },
                      { "type": "Button", "onClick": [ { "target": "#tile:DoorItemChoice", "call": "activate" } ] } ],
      "children": [
        { "name": "voorbeeld", "rect": {} },
        { "name": "Label product name", "rect": {}, "children": [ { "name": "Text", "rect": {}, "components": [ { "type": "Label", "fontSize": 36 } ] } ] },
        { "id": "rods", "name": "Rods", "rect": {}, "components": [ { "type": "Label", "fontSize": 28 } ] } ] },
    { "id": "picture", "name": "DoorPicture", "rect": {}, "components": [ { "type": "Image" } ] } ] })";
    return s;
}

void BM_SeriesSwitch(benchmark::State& state) {
    registerAllTypes();
    Engine engine;
    const int doors = int(state.range(0));
    SceneBuildResult built = buildScene(catalogueScene(doors), "series-switch.json");
    if (!built.ok()) {
        state.SkipWithError(built.problems[0].text().c_str());
        return;
    }
    engine.setScene(std::move(built.scene));
    engine.step();
    SeriesManager* manager = engine.scene().findFirstComponent<SeriesManager>();
    const std::string names[2] = {"Quill", "Linden"};
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager->activateSerie(names[n++ % 2]);
        engine.step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const double total = std::accumulate(micros.begin(), micros.end(), 0.0);
    state.counters["us_per_door"] = total / double(micros.size()) / doors;
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_SeriesSwitch)->Arg(10)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ds
