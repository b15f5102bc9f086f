// Loading the real scene files against a raw parse of the same text, template files included
// (BM_LoadSceneFile/<scene> pairs with BM_ParseSceneJson/<scene>, and with BM_ParseRapidJson/<scene>,
// the fastest parse of it we know), loads that grow with the sibling count, and scenes replaced with
// no frame between them.
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "player/AppTypes.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string sceneFile(const std::string& name) {
    if (name == "door") return DOORSIGHT_SOURCE_DIR "/tests/fixtures/render/door.scene.json";
    if (name == "catalogue") return DOORSIGHT_SOURCE_DIR "/tests/fixtures/catalogue/catalogue.json";
    return DOORSIGHT_SOURCE_DIR "/assets/scenes/" + name + ".json";
}

std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_LoadSceneFile(benchmark::State& state, const std::string& name) {
    ds::registerAllTypes();
    const std::string file = sceneFile(name);
    for (auto _ : state) {
        ds::SceneBuildResult r = ds::buildSceneFromFile(file);
        if (!r.ok()) {
            state.SkipWithError((r.problems.empty() ? file : r.problems[0].text()).c_str());
            break;
        }
        benchmark::DoNotOptimize(r.scene);
    }
}

// The files a load of the scene reads: the scene file, then each template file it places (in
// objects, their children and stored templates, and in the template files themselves), once.
std::vector<std::string> filesRead(const std::string& name) {
    std::vector<std::string> files{sceneFile(name)};
    std::set<std::string> placed;
    std::function<void(const nlohmann::json&)> object = [&](const nlohmann::json& o) {
        if (!o.is_object()) return;
        if (auto t = o.find("template"); t != o.end() && t->is_string() && placed.insert(t->get<std::string>()).second)
            files.push_back(ds::AssetLibrary::global().resolve("templates/" + t->get<std::string>() + ".json").string());
        if (auto children = o.find("children"); children != o.end() && children->is_array())
            for (const auto& c : *children) object(c);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const nlohmann::json doc = nlohmann::json::parse(readText(files[i]), nullptr, false, true);
        if (i > 0) object(doc);
        for (const char* list : {"objects", "templates"})
            if (doc.is_object() && doc.contains(list) && doc[list].is_array())
                for (const auto& o : doc[list]) object(o);
    }
    return files;
}

// The same text read and parsed, nothing built: the scene file and the template files its load
// reads (counted in "files").
void BM_ParseSceneJson(benchmark::State& state, const std::string& name) {
    const std::vector<std::string> files = filesRead(name);
    for (auto _ : state) {
        for (const std::string& file : files) {
            nlohmann::json doc = nlohmann::json::parse(readText(file), nullptr, false, true);
            if (doc.is_discarded()) {
                state.SkipWithError(("cannot parse " + file).c_str());
                return;
            }
            benchmark::DoNotOptimize(doc);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}

// The same files parsed by RapidJSON in place (its quickest mode: strings left in the read buffer),
// comments allowed as in ours.
void BM_ParseRapidJson(benchmark::State& state, const std::string& name) {
    const std::vector<std::string> files = filesRead(name);
    for (auto _ : state) {
        for (const std::string& file : files) {
            std::string text = readText(file);
            rapidjson::Document doc;
            doc.ParseInsitu<rapidjson::kParseCommentsFlag>(text.data());
            if (doc.HasParseError()) {
                state.SkipWithError(("cannot parse " + file).c_str());
                return;
            }
            benchmark::DoNotOptimize(doc);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}

BENCHMARK_CAPTURE(BM_LoadSceneFile, door, std::string("door"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseSceneJson, door, std::string("door"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSceneFile, catalogue, std::string("catalogue"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseSceneJson, catalogue, std::string("catalogue"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSceneFile, Main, std::string("Main"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseSceneJson, Main, std::string("Main"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseRapidJson, Main, std::string("Main"))->Unit(benchmark::kMicrosecond);

std::string siblings(int count) {
    std::string s = R"({ "objects": [ { "name": "List", "children": [)";
    for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + R"({ "name": "Item", "active": true })";
    return s + "] } ] }";
}

// Time per object stays flat as the sibling count grows.
void BM_LoadSiblings(benchmark::State& state) {
    const std::string text = siblings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ds::SceneBuildResult r = ds::buildScene(text, "siblings.json");
        benchmark::DoNotOptimize(r.scene);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSiblings)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

std::string componentScene() {
    std::string s = R"({ "objects": [)";
    for (int i = 0; i < 2000; ++i) s += std::string(i ? "," : "") + R"({ "components": [ { "type": "BoxCollider" } ] })";
    return s + "] }";
}

// Scenes replaced range(0) times with no frame between them, timed by hand (building them and the
// engine's end are not); ms_per_replace stays the same however many replacements came before.
void BM_ReplaceSceneWithoutFrames(benchmark::State& state) {
    ds::registerAllTypes();
    const std::string text = componentScene();
    double total = 0;
    for (auto _ : state) {
        ds::Engine engine;
        std::vector<std::unique_ptr<ds::Scene>> scenes;
        for (int i = 0; i < state.range(0); ++i) scenes.push_back(std::move(ds::buildScene(text, "many.json").scene));
        const auto start = std::chrono::steady_clock::now();
        for (auto& scene : scenes) engine.setScene(std::move(scene));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ms_per_replace"] = 1e3 * total / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaceSceneWithoutFrames)->Arg(5)->Arg(40)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
