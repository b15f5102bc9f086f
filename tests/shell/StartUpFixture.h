#pragma once
// One installed app for the start-up tests: an expansion archive with packaged files, a persistent
// data folder whose settings store lives across starts, and an assets folder with a "Main" scene.
// Each start() is one run of the app: a fresh engine with a start scene, stepped until it hands off.
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ds::test {

using Lines = std::vector<std::string>;

class StartUpFixture : public ::testing::Test {
protected:
    TempDir dir;
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    std::optional<ScopedApplication> app;
    std::filesystem::path previousAssets = AssetLibrary::global().root();
    LogCapture log;

    void SetUp() override {
        packFiles({{"data/set.xml", "<set/>"}, {"ArTracking/doors/set.dat", "DATA"}, {"movie.m4v", "MOVIE!"}});
        createDirectory(dir / "assets/scenes");
        ASSERT_EQ(writeAllText(dir / "assets/scenes/Main.json", R"({ "scene": "Main", "objects": [] })"), "");
        AssetLibrary::global().setRoot(dir / "assets");
        app.emplace(ApplicationSetup{.persistentDataPath = dir / "data",
                                     .expansionFile = dir / "app.obb",
                                     .packagedFolder = dir / "packaged",
                                     .installFolder = dir / "install",
                                     .device = device,
                                     .headless = true});
    }
    void TearDown() override { AssetLibrary::global().setRoot(previousAssets); }

    // Replaces the expansion archive; paths are relative to the packaged data folder.
    void packFiles(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& [path, content] : files) entries.emplace_back("assets/" + path, content);
        ASSERT_TRUE(writeZip(dir / "app.obb", entries));
    }

    std::string data(const std::string& relative) const { return dir / ("data/" + relative); }
    std::string read(const std::string& path) const {
        Bytes bytes;
        return readAllBytes(path, bytes).empty() ? std::string(bytes.begin(), bytes.end()) : "<missing>";
    }

    // Runs the app from its start scene, built by `build` in the engine's empty scene, until the
    // main scene is live (at most 30 frames). `eachFrame` sees the start scene after every frame.
    // Returns the number of frames it took, -1 when it never handed off.
    int start(const std::function<void(Scene&)>& build, const std::function<void()>& eachFrame = {}) {
        Engine engine;
        build(engine.scene());
        int frames = 0;
        while (engine.scene().name() != "Main" && frames < 30) {
            engine.step();
            ++frames;
            if (eachFrame && engine.scene().name() != "Main") eachFrame();
        }
        return engine.scene().name() == "Main" ? frames : -1;
    }

    // Lines logged with the named object as context.
    Lines linesOf(const std::string& context) const {
        Lines out;
        for (const LogEntry& e : log.entries())
            if (e.context == context) out.push_back(e.line());
        return out;
    }
};

} // namespace ds::test
