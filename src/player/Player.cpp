#include "player/Player.h"

#include "flow/FlowRunner.h"
#include "flow/RunFolder.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/image/RoomPhoto.h"
#include "platform/render/Graphics.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Application.h"
#include "player/AppTypes.h"
#include "player/Monkey.h"
#include "player/ProcessMemory.h"
#include "player/UiLintCommand.h"
#include "player/WindowPlayer.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <memory>

#ifndef DOORSIGHT_EXPANSION_FILE
#define DOORSIGHT_EXPANSION_FILE "doorsight.obb"
#endif

namespace ds {

namespace {

// Prints every problem of the files; 1 when there is any.
int checkScenes(const std::vector<std::string>& files) {
    const std::vector<SceneProblem> problems = checkSceneFiles({files.begin(), files.end()});
    for (const SceneProblem& p : problems) std::cout << p.text() << '\n';
    std::cout.flush();
    return problems.empty() ? 0 : 1;
}

// Without a scene and a display, the built-in demo walks the main path headless and says where its
// pictures and the share went. Its data folder starts empty each time.
int runDemo(const std::string& assets, std::ostream& out) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "doorsight-demo";
    std::error_code ec;
    fs::remove_all(folder / "data", ec);
    fs::create_directories(folder / "data", ec);
    const std::string flowFile = assets + "/flows/demo.yaml";
    out << "doorsight: no display; running the demo " << flowFile << " headless\n";
    const int result = runFlows({flowFile}, {.artifacts = folder.string(), .dataFolder = (folder / "data").string()}, out);
    if (result != 0) return result;
    out << "screenshots: " << folder.string() << "/*.png\n"
        << "share record: " << (folder / "data" / "shares" / "share-1.json").string() << "\n"
        << "In a desktop session, `doorsight` opens the app in a window.\n";
    return 0;
}

int run(int argc, char** argv) {
    CLI::App app{"doorsight: try interior doors in your own room"};
    bool headless = false;
    long long frames = 0;
    std::string sceneFile, dumpFile;
    std::string dataDir = defaultPersistentDataPath();
    std::string device = "phone-ground";
    std::string screenshot;
    std::vector<std::string> checkFiles;
    app.footer(kWindowControlsHelp);
    app.add_flag("--headless", headless, "Run without a window (also when no display is present)");
    app.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", sceneFile, "Start with this scene file");
    app.add_option("--screenshot", screenshot, "After the last frame, write the picture to this PNG file");
    app.add_option("--dump", dumpFile, "After the last frame, write the scene's state to this JSON file");
    app.add_option("--data-dir", dataDir, "Persistent data folder (settings, screenshots, extracted files)")
        ->capture_default_str();
    std::string assetsDir, packagedDir;
    app.add_option("--assets", assetsDir, "A folder searched before the built-in assets (a scene that brings its own)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--packaged", packagedDir, "This run's packaged data: the folder is packed into a temporary expansion file")
        ->check(CLI::ExistingDirectory);
    std::string configCode;
    std::string roomPhoto;
    app.add_option("--room-photo", roomPhoto, "Show this JPEG or PNG as the room, kept in the data folder for the next start")
        ->check(CLI::ExistingFile);
    app.add_option("--config", configCode, "Open on this configuration code, as a shared code or link does");
    app.add_option("--device", device, "Device profile: a built-in name (phone-ground, phone-fallback) or a JSON file")
        ->capture_default_str();
    CLI::App* check = app.add_subcommand("check", "Check scene files: prints every problem and exits 1, or nothing");
    check->add_option("files", checkFiles, "Scene files")->required();
    CLI::App* monkey = app.add_subcommand(
        "monkey", "Random taps, drags, pinches, twists, back keys and device motion on a scene, headless; "
                  "reports crashes, error lines, breaches of the invariants and memory, and exits 1 on any");
    MonkeyOptions monkeyOptions;
    monkey->add_option("--scene", monkeyOptions.scene, "Scene file or scene name")->required();
    monkey->add_option("--frames", monkeyOptions.frames, "Frames to play")->check(CLI::PositiveNumber)->capture_default_str();
    monkey->add_option("--seed", monkeyOptions.seed, "Seed of the random input")->capture_default_str();
    monkey->add_flag("--invariants", monkeyOptions.invariants,
                     "Check the main scene after every action: one sheet at most, the door showing beside a sheet, no "
                     "error line, no quit but by a back press on the series sheet, a way back and on in the room");
    monkey->add_option("--artifacts", monkeyOptions.artifacts, "Where a breach leaves its screenshot and scene dump")
        ->capture_default_str();
    std::string lintScene;
    CLI::App* lint = app.add_subcommand(
        "lint-ui", "Start a scene headless and check its screen: touch targets, type sizes, contrast, labels that "
                   "overflow, sheets over the 3D view; prints every problem and exits 1, or nothing");
    lint->add_option("scene", lintScene, "Scene file or scene name")->required();
    lint->add_option("--device", device, "Device profile: a built-in name or a JSON file")->capture_default_str();
    std::vector<std::string> flowFiles;
    FlowOptions flowOptions;
    std::string benchScene;
    long long benchFrames = 600;
    CLI::App* bench = app.add_subcommand("bench-frames", "Run a scene headless and report its frame times");
    bench->add_option("scene", benchScene, "Scene file or scene name")->required();
    bench->add_option("--frames", benchFrames, "Frames to play")->check(CLI::PositiveNumber)->capture_default_str();
    float benchTurn = 0;
    bench->add_option("--turn", benchTurn, "Degrees the phone turns each frame, to and fro within 20 either way, so "
                                           "every frame draws the room anew");
    int benchCaptureEvery = 0;
    bench->add_option("--capture-every", benchCaptureEvery, "Take a screenshot every N frames, as a share does")
        ->check(CLI::NonNegativeNumber);
    bool benchPaced = false;
    bench->add_flag("--paced", benchPaced, "Start frames 1/60 s apart, as a display does, instead of back to back");
    std::vector<std::string> benchPress;
    bench->add_option("--press", benchPress, "Click the button at this object path before the timed frames "
                                             "(repeatable, in order), e.g. to time the room");
    bool benchMemory = false;
    bench->add_flag("--memory", benchMemory,
                    "Report the process's memory after the frames, next to that of a bare GL context with one "
                    "frame of the screen's size, measured first in a process of its own");
    CLI::App* flow = app.add_subcommand(
        "flow", "Run flow files (scripted user paths) headless: exits 0, 1 when a step failed, 2 when a file is malformed");
    flow->add_option("files", flowFiles, "Flow files (YAML)")->required();
    flow->add_option("--artifacts", flowOptions.artifacts,
                     "Where a failing step leaves a screenshot, a scene dump and the log; also where screenshot and "
                     "dump steps write (default: the current folder)");
    flow->add_flag("--log", flowOptions.showLog, "Show the app's log on stderr");
    CLI11_PARSE(app, argc, argv);

    registerAllTypes();
    if (*check) {
        Engine engine;
        return checkScenes(checkFiles);
    }

    std::string error;
    std::shared_ptr<DeviceProfile> profile = findDeviceProfile(device, error);
    if (!profile) {
        logError("Cannot use device profile " + device + ": " + error);
        return 2;
    }
    const std::string assets = AssetLibrary::global().root().string();
    std::string expansionFile = DOORSIGHT_EXPANSION_FILE;
    std::optional<RunFolder> runFolder; // the packed archive lives and goes with the run
    if (!packagedDir.empty()) {
        expansionFile = runFolder.emplace(dataDir).packExpansionFile(packagedDir, error);
        if (expansionFile.empty()) {
            logError("Cannot pack " + packagedDir + ": " + error);
            return 2;
        }
    }
    AssetLibrary::global().setOverlay(assetsDir);
    Application::setup({.persistentDataPath = dataDir,
                        .expansionFile = expansionFile,
                        .packagedFolder = packagedDir.empty() ? assets + "/packaged" : packagedDir,
                        .installFolder = assets,
                        .device = profile,
                        .headless = headless || *monkey || *flow || *bench || *lint,
                        .configCode = configCode});
    if (!roomPhoto.empty()) {
        if (const std::string error = keepRoomPhoto(roomPhoto); !error.empty())
            logError("ROOM: " + error + "; the last room stays");
    }
    if (*flow) return runFlows(flowFiles, flowOptions, std::cout);
    if (*lint) return runUiLint(lintScene, profile, std::cout);
    if (*monkey) {
        monkeyOptions.device = device;
        return runMonkey(monkeyOptions, std::cout);
    }
    if (*bench) {
        PlayOptions options;
        // before this process loads the GL driver or the scene: the baseline holds neither
        if (benchMemory) options.bareContextMemory = bareGlContextMemory(profile->screenWidth, profile->screenHeight);
        auto engine = std::make_shared<Engine>();
        if (!SceneManager::loadSceneFileOrName(benchScene, SceneManager::When::Now)) return 1;
        options.headless = true;
        options.memory = benchMemory;
        options.frames = benchFrames;
        options.frameTimes = &std::cout;
        options.turnDegrees = benchTurn;
        options.captureEvery = benchCaptureEvery;
        options.paced = benchPaced;
        options.press = benchPress;
        return play(engine, *profile, options);
    }
    if (sceneFile.empty() && frames == 0 && (headless || !displayAvailable())) {
        return runDemo(assets, std::cout);
    }

    auto engine = std::make_shared<Engine>();
    // the phone app opens on its start scene
    if (sceneFile.empty() ? !SceneManager::loadScene("Start", SceneManager::When::Now)
                          : !SceneManager::loadSceneFile(sceneFile, SceneManager::When::Now))
        return 1;
    if (play(engine, *profile, {headless, frames, screenshot}) != 0) return 1;
    if (!dumpFile.empty()) {
        if (!writeSceneDump(engine->scene(), dumpFile, &error)) {
            logError(error);
            return 1;
        }
    }
    return 0;
}

} // namespace

int runPlayer(int argc, char** argv) {
    // the last guard: a failure outside the engine's guarded calls ends the run with a message, not an abort
    try {
        keepLargeBlocksMapped();
        if (isMonkeyRun(argc, argv)) {
            registerAllTypes();
            return playMonkeyRun(argc, argv);
        }
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        logError("doorsight: out of memory; stopped");
    } catch (const std::exception& e) {
        logError(std::string("doorsight: stopped by an unexpected failure: ") + e.what());
    }
    return 1;
}

} // namespace ds
