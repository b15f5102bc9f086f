/*
 * Turns the command line into one run of the program and its exit code. runPlayer first sorts out
 * the monkey's own child process, then run parses the options into a CommandLine, registers the
 * component types, finds the device profile, sets up the application and hands over to the command
 * asked for, or to the app when there is none. The order matters: the commands rely on the global
 * application set-up and asset overlay that setUpApplication leaves behind, and only check goes
 * without them.
 */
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
// Used when the build defines no path of its own; --packaged replaces it for a single run.
#define DOORSIGHT_EXPANSION_FILE "doorsight.obb"
#endif

namespace ds {

namespace {

// Prints every problem of the files; 1 when there is any.
int checkScenes(const std::vector<std::string>& files) {
    // Takes all the files in one call, so the problems come back as one list for the whole set.
    const std::vector<SceneProblem> problems = checkSceneFiles({files.begin(), files.end()});
    for (const SceneProblem& p : problems) std::cout << p.text() << '\n';
    // Puts the problems out before the notes on stderr, so the two streams appear in order on a
    // terminal.
    std::cout.flush();
    // The notes can only explain problems already found: files without any get no note, and a note
    // never changes the exit code.
    if (!problems.empty())
        for (const std::string& file : files)
            if (std::string note = builtBeforeSceneNote(file); !note.empty()) std::cerr << "doorsight: " << note << '\n';
    return problems.empty() ? 0 : 1;
}

// Without a scene and a display, the built-in demo walks the main path headless and says where its
// pictures and the share went. Its data folder starts empty each time.
int runDemo(const std::string& assets, std::ostream& out) {
    namespace fs = std::filesystem;
    // Lies under the current folder, so where the demo is started decides where its pictures go.
    const fs::path folder = fs::current_path() / "doorsight-demo";
    std::error_code ec;
    // Only the data folder is emptied; the pictures of earlier demos beside it stay. Errors land
    // in ec and are not looked at, so neither call throws.
    fs::remove_all(folder / "data", ec);
    fs::create_directories(folder / "data", ec);
    const std::string flowFile = assets + "/flows/demo.yaml";
    out << "doorsight: no display; running the demo " << flowFile << " headless\n";
    const int result = runFlows({flowFile}, {.artifacts = folder.string(), .dataFolder = (folder / "data").string()}, out);
    // A failed flow passes its own exit code on, and the lines about the results are left out
    // because they may not exist.
    if (result != 0) return result;
    out << "screenshots: " << folder.string() << "/*.png\n"
        << "share record: " << (folder / "data" / "shares" / "share-1.json").string() << "\n"
        << "In a desktop session, `doorsight` opens the app in a window.\n";
    return 0;
}

// What the command line asks for: the app's own options, and each command's.
struct CommandLine {
    // The parser writes straight into these fields, so the values given here are the defaults of
    // options left out.
    bool headless = false;
    long long frames = 0;
    std::string sceneFile, dumpFile, screenshot;
    std::string dataDir = defaultPersistentDataPath();
    // Shared by the app's --device and the one of lint-ui: both options write this field.
    std::string device = "phone-ground";
    std::string assetsDir, packagedDir, configCode, roomPhoto, picturesDir;
    std::vector<std::string> checkFiles;
    // Its device field is not set by an option; run fills it in from device above.
    MonkeyOptions monkey;
    std::string lintScene;
    std::vector<std::string> flowFiles;
    FlowOptions flow;
    std::string benchScene;
    // A bench is headless and plays 600 frames unless told otherwise, which takes 10 seconds with
    // --paced; the frame times go to standard output.
    PlayOptions bench{.headless = true, .frames = 600, .frameTimes = &std::cout};
};

// Each option keeps a reference into c, so c has to stay where it is until parsing is done. The
// same holds for the command functions below.
void addAppOptions(CLI::App& app, CommandLine& c) {
    app.footer(kWindowControlsHelp);
    app.add_flag("--headless", c.headless, "Run without a window (also when no display is present)");
    // Negative counts are turned down while parsing. Zero also matters to playApp, which considers
    // the demo only when no number of frames was asked for.
    app.add_option("--frames", c.frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", c.sceneFile, "Start with this scene file");
    app.add_option("--screenshot", c.screenshot, "After the last frame, write the picture to this PNG file");
    app.add_option("--dump", c.dumpFile, "After the last frame, write the scene's state to this JSON file");
    app.add_option("--data-dir", c.dataDir, "Persistent data folder (settings, screenshots, extracted files)")
        ->capture_default_str();
    // The check runs while parsing, so a folder that does not exist ends the program before
    // anything is set up.
    app.add_option("--assets", c.assetsDir, "A folder searched before the built-in assets (a scene that brings its own)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--packaged", c.packagedDir, "This run's packaged data: the folder is packed into a temporary expansion file")
        ->check(CLI::ExistingDirectory);
    app.add_option("--room-photo", c.roomPhoto, "Show this JPEG or PNG as the room, kept in the data folder for the next start")
        ->check(CLI::ExistingFile);
    app.add_option("--pictures", c.picturesDir, "The folder the app's own picture picker opens in (default: your pictures folder)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--config", c.configCode, "Open on this configuration code, as a shared code or link does");
    app.add_option("--device", c.device, "Device profile: a built-in name (phone-ground, phone-fallback) or a JSON file")
        ->capture_default_str();
}

// The command belongs to app; run keeps the pointer only to ask, after parsing, whether this
// command was given.
CLI::App* addCheckCommand(CLI::App& app, CommandLine& c) {
    CLI::App* check = app.add_subcommand("check", "Check scene files: prints every problem and exits 1, or nothing");
    check->add_option("files", c.checkFiles, "Scene files")->required();
    return check;
}

CLI::App* addMonkeyCommand(CLI::App& app, CommandLine& c) {
    CLI::App* monkey = app.add_subcommand(
        "monkey", "Random taps, drags, pinches, twists, back keys and device motion on a scene, headless; "
                  "reports crashes, error lines, breaches of the invariants and memory, and exits 1 on any");
    MonkeyOptions& o = c.monkey;
    // Separate from the app's own --scene: this one fills the monkey's options and takes a scene
    // name as well as a file.
    monkey->add_option("--scene", o.scene, "Scene file or scene name")->required();
    // At least 1, where the app's own --frames allows 0 for no limit: a monkey run has to end by
    // itself.
    monkey->add_option("--frames", o.frames, "Frames to play")->check(CLI::PositiveNumber)->capture_default_str();
    monkey->add_option("--seed", o.seed, "Seed of the random input")->capture_default_str();
    monkey->add_flag("--invariants", o.invariants,
                     "Check the main scene after every action: one sheet at most, the door showing beside a sheet, no "
                     "error line, no quit but by a back press on the series sheet, a way back and on in the room");
    monkey->add_option("--artifacts", o.artifacts, "Where a breach leaves its screenshot and scene dump")->capture_default_str();
    return monkey;
}

CLI::App* addLintCommand(CLI::App& app, CommandLine& c) {
    CLI::App* lint = app.add_subcommand(
        "lint-ui", "Start a scene headless and check its screen: touch targets, type sizes, contrast, labels that "
                   "overflow, sheets over the 3D view; prints every problem and exits 1, or nothing");
    lint->add_option("scene", c.lintScene, "Scene file or scene name")->required();
    // Writes the same field as the app's --device, so the profile that run looks up is the one the
    // lint uses.
    lint->add_option("--device", c.device, "Device profile: a built-in name or a JSON file")->capture_default_str();
    return lint;
}

CLI::App* addBenchCommand(CLI::App& app, CommandLine& c) {
    CLI::App* bench = app.add_subcommand("bench-frames", "Run a scene headless and report its frame times");
    // A reference, not a copy: the options have to write into c.bench, which benchFrames reads
    // later.
    PlayOptions& o = c.bench;
    bench->add_option("scene", c.benchScene, "Scene file or scene name")->required();
    bench->add_option("--frames", o.frames, "Frames to play")->check(CLI::PositiveNumber)->capture_default_str();
    bench->add_option("--turn", o.turnDegrees, "Degrees the phone turns each frame, to and fro within 20 either way, so "
                                               "every frame draws the room anew");
    bench->add_option("--capture-every", o.captureEvery, "Take a screenshot every N frames, as a share does")
        ->check(CLI::NonNegativeNumber);
    bench->add_flag("--paced", o.paced, "Start frames 1/60 s apart, as a display does, instead of back to back");
    // Collects a list: each --press adds a path, and the order on the command line is kept.
    bench->add_option("--press", o.press, "Click the button at this object path before the timed frames "
                                          "(repeatable, in order), e.g. to time the room");
    bench->add_flag("--memory", o.memory,
                    "Report the process's memory after the frames, next to that of a bare GL context with one "
                    "frame of the screen's size, measured first in a process of its own");
    return bench;
}

CLI::App* addFlowCommand(CLI::App& app, CommandLine& c) {
    CLI::App* flow = app.add_subcommand(
        "flow", "Run flow files (scripted user paths) headless: exits 0, 1 when a step failed, 2 when a file is malformed");
    flow->add_option("files", c.flowFiles, "Flow files (YAML)")->required();
    // Has no default here: left out, the field keeps whatever FlowOptions starts with.
    flow->add_option("--artifacts", c.flow.artifacts,
                     "Where a failing step leaves a screenshot, a scene dump and the log; also where screenshot and "
                     "dump steps write (default: the current folder)");
    flow->add_flag("--log", c.flow.showLog, "Show the app's log on stderr");
    return flow;
}

// The application's folders, packaged data and device, as every command but check runs with them;
// the expansion file packed from --packaged lives in runFolder. Returns an exit code, 0 to go on.
int setUpApplication(const CommandLine& c, std::shared_ptr<DeviceProfile> profile, bool headless,
                     std::optional<RunFolder>& runFolder) {
    // The built-in assets, which serve as the install folder and, without --packaged, supply the
    // packaged data too.
    const std::string assets = AssetLibrary::global().root().string();
    std::string expansionFile = DOORSIGHT_EXPANSION_FILE;
    if (!c.packagedDir.empty()) {
        std::string error;
        // The folder object is created inside the caller's optional, not here, so the packed file
        // outlasts this function and is there while the command runs.
        expansionFile = runFolder.emplace(c.dataDir).packExpansionFile(c.packagedDir, error);
        // An empty path means that packing failed, with the reason in error. The run stops with 2
        // before the global set-up has been touched.
        if (expansionFile.empty()) {
            logError("Cannot pack " + c.packagedDir + ": " + error);
            return 2;
        }
    }
    // Empty without --assets. The overlay is global state, and runMonkey reads it back from there
    // to pass it on to its child process.
    AssetLibrary::global().setOverlay(c.assetsDir);
    Application::setup({.persistentDataPath = c.dataDir,
                        .expansionFile = expansionFile,
                        .packagedFolder = c.packagedDir.empty() ? assets + "/packaged" : c.packagedDir,
                        .installFolder = assets,
                        .device = std::move(profile),
                        .headless = headless,
                        .configCode = c.configCode,
                        .picturesFolder = c.picturesDir});
    // Comes after the set-up because the photo is kept in the data folder named there. A photo
    // that cannot be used is logged and the run goes on.
    if (!c.roomPhoto.empty()) {
        if (const std::string error = keepRoomPhoto(c.roomPhoto); !error.empty())
            logError("ROOM: " + error + "; the last room stays");
    }
    return 0;
}

int benchFrames(const CommandLine& c, const DeviceProfile& device) {
    // A copy, since c is const here and the baseline below is filled in for this run only.
    PlayOptions options = c.bench;
    // before this process loads the GL driver or the scene: the baseline holds neither
    if (options.memory) options.bareContextMemory = bareGlContextMemory(device.screenWidth, device.screenHeight);
    auto engine = std::make_shared<Engine>();
    // Loaded at once, so a scene that cannot be opened ends the bench with 1 before any frame is
    // timed.
    if (!SceneManager::loadSceneFileOrName(c.benchScene, SceneManager::When::Now)) return 1;
    return play(engine, device, options);
}

// The app itself, in a window or headless; without a scene and a display, the demo.
int playApp(const CommandLine& c, const DeviceProfile& device) {
    // All parts have to hold: "--headless" alone runs the demo, while "--headless --frames 10"
    // plays ten frames of the start scene and "--headless --scene x.json" plays that file.
    if (c.sceneFile.empty() && c.frames == 0 && (c.headless || !displayAvailable()))
        return runDemo(AssetLibrary::global().root().string(), std::cout);
    auto engine = std::make_shared<Engine>();
    // the phone app opens on its start scene
    if (c.sceneFile.empty() ? !SceneManager::loadScene("Start", SceneManager::When::Now)
                            : !SceneManager::loadSceneFile(c.sceneFile, SceneManager::When::Now))
        return 1;
    // The values are matched by position to the first fields of PlayOptions, so changing the order
    // of those fields would change what is passed here.
    if (play(engine, device, {c.headless, c.frames, c.screenshot}) != 0) return 1;
    // Written after play has returned, so the dump holds the state the last frame left. When it
    // cannot be written the exit code is 1, even though the scene played well.
    if (std::string error; !c.dumpFile.empty() && !writeSceneDump(engine->scene(), c.dumpFile, &error)) {
        logError(error);
        return 1;
    }
    return 0;
}

int run(int argc, char** argv) {
    CLI::App app{"doorsight: try interior doors in your own room"};
    CommandLine c;
    addAppOptions(app, c);
    const CLI::App* check = addCheckCommand(app, c);
    const CLI::App* monkey = addMonkeyCommand(app, c);
    const CLI::App* lint = addLintCommand(app, c);
    const CLI::App* bench = addBenchCommand(app, c);
    const CLI::App* flow = addFlowCommand(app, c);
    // The macro returns from run by itself on a bad command line and also after --help, so nothing
    // below is reached then.
    CLI11_PARSE(app, argc, argv);

    // Has to happen before a scene is read, for checking as well as for playing, since scenes name
    // their components by type.
    registerAllTypes();
    // Handled before the profile and the folders, so scene files can be checked without a usable
    // device or data folder.
    if (*check) {
        Engine engine;
        return checkScenes(c.checkFiles);
    }
    std::string error;
    // Held here until the command is over: benchFrames and playApp only borrow the profile by
    // reference.
    std::shared_ptr<DeviceProfile> profile = findDeviceProfile(c.device, error);
    if (!profile) {
        logError("Cannot use device profile " + c.device + ": " + error);
        return 2;
    }
    std::optional<RunFolder> runFolder; // the packed archive lives and goes with the run
    // These commands never open a window, whatever the flag says. check is missing from the list
    // because it has already returned.
    const bool headless = c.headless || *monkey || *flow || *bench || *lint;
    // Any code but 0 ends the run here, before a command has started.
    if (const int code = setUpApplication(c, profile, headless, runFolder); code != 0) return code;
    if (*flow) return runFlows(c.flowFiles, c.flow, std::cout);
    if (*lint) return runUiLint(c.lintScene, profile, std::cout);
    if (*monkey) {
        // The monkey command has no device option of its own, so the app's is copied over. The
        // child process gets the name and looks the profile up again.
        c.monkey.device = c.device;
        // Returns only after the child has ended, so an expansion file packed into runFolder is
        // still there for as long as the child needs it.
        return runMonkey(c.monkey, std::cout);
    }
    if (*bench) return benchFrames(c, *profile);
    return playApp(c, *profile);
}

} // namespace

int runPlayer(int argc, char** argv) {
    // the last guard: a failure outside the engine's guarded calls ends the run with a message, not an abort
    try {
        // Comes before the branch so that it applies to the monkey's own process as well as to the
        // ordinary commands.
        keepLargeBlocksMapped();
        // Looked at before the parser sees the arguments: kRunFlag is not among its options and
        // would be refused.
        if (isMonkeyRun(argc, argv)) {
            // run does this for itself after parsing; this path does not go through run, so it
            // needs its own call.
            registerAllTypes();
            return playMonkeyRun(argc, argv);
        }
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it. The
        // message is a fixed text.
        logError("doorsight: out of memory; stopped");
    } catch (const std::exception& e) {
        logError(std::string("doorsight: stopped by an unexpected failure: ") + e.what());
    }
    // Reached only after one of the handlers above. When this is the monkey's own process, the
    // parent sees exit code 1 and reports a crash.
    return 1;
}

} // namespace ds
