/*
 * Runs the player in a window and headless and compares what it draws, logs, prints and leaves on
 * disk. Some tests go through runPlayer with command-line arguments; the others build Engine,
 * Graphics and Input by hand, step frames and read pixels or counters back. Tests that need a
 * window start a virtual display first and are skipped when it does not run. Environment
 * variables, the working directory and captured output belong to the whole process, so the tests
 * that change them put them back before their expectations run.
 */
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/image/Bitmap.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/GlContext.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/Player.h"
#include "player/VirtualDisplay.h"
#include "player/WindowInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace ds {
namespace {

const std::string kDoorScene = DOORSIGHT_TEST_DIR "/fixtures/render/door.scene.json";

// Mean difference per channel (0..255) of two pictures of the same size.
double meanDifference(const uint8_t* a, const uint8_t* b, size_t pixels) {
    // Pixels are four bytes apart and the fourth byte is left out of the sum. One pixel (10, 20,
    // 30) against (13, 20, 30) gives 3 / 3 = 1.0. With no pixels the result is 0 / 0, not a
    // number, which fails the "less than" checks below.
    long long sum = 0;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c]));
    return double(sum) / double(pixels * 3);
}

// The process id keeps test processes that run side by side out of each other's folders; the
// removal clears what an earlier process with the same id left. A second call with the same name
// in one process empties the first folder.
fs::path tempFolder(const char* name) {
    fs::path p = fs::temp_directory_path() / ("doorsight-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

int runDoorsight(std::vector<std::string> args) {
    // The program name goes in before the pointers are gathered: an insert moves the strings and
    // would leave those pointers stale. The strings live in the by-value parameter, so they stay
    // valid and writable during runPlayer.
    args.insert(args.begin(), "doorsight");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return runPlayer(int(argv.size()), argv.data());
}

TEST(WindowPlayerTest, OpensAWindowAndDrawsWhatTheHeadlessRunDraws) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs it)";
    const fs::path dir = tempFolder("window-player");
    const std::string common[] = {"--scene", kDoorScene, "--frames", "3", "--data-dir", (dir / "data").string()};
    std::vector<std::string> window(std::begin(common), std::end(common));
    window.insert(window.end(), {"--screenshot", (dir / "window.png").string()});
    std::vector<std::string> headless(std::begin(common), std::end(common));
    headless.insert(headless.end(), {"--headless", "--screenshot", (dir / "headless.png").string()});

    LogCapture log;
    ASSERT_EQ(runDoorsight(window), 0);
    // Without a display the player falls back to headless drawing, and the pictures would then
    // match without a window having been tested. rfind with position 0 matches at the start of the
    // message only.
    bool opened = false;
    for (const LogEntry& e : log.entries()) opened |= e.message.rfind("RENDER: Window ", 0) == 0;
    EXPECT_TRUE(opened) << "the player drew in a window, not headless";
    ASSERT_EQ(runDoorsight(headless), 0);

    std::optional<Bitmap> w = loadPngFile((dir / "window.png").string());
    std::optional<Bitmap> h = loadPngFile((dir / "headless.png").string());
    ASSERT_TRUE(w && h);
    ASSERT_EQ(w->width, h->width);
    ASSERT_EQ(w->height, h->height);
    EXPECT_GT(w->width, 0);
    // Small rounding differences pass, but a change need not be large to fail: 1 % of the pixels
    // off by 100 in each channel already gives 1.0.
    EXPECT_LT(meanDifference(w->pixels.data(), h->pixels.data(), size_t(w->width) * w->height), 1.0);
    fs::remove_all(dir);
}

TEST(WindowPlayerTest, WithoutADisplayItDrawsHeadless) {
    // The values are copied because getenv's pointer need not survive unsetenv. A variable that
    // was not set stays out of the map and so is not set afterwards either.
    std::map<std::string, std::string> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name)) saved[name] = v;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const fs::path dir = tempFolder("no-display");
    LogCapture log;
    const int code = runDoorsight({"--scene", kDoorScene, "--frames", "2", "--data-dir", (dir / "data").string(),
                                   "--screenshot", (dir / "shot.png").string()});
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(code, 0);
    bool headless = false;
    for (const LogEntry& e : log.entries()) headless |= e.message.find("drawing headless") != std::string::npos;
    EXPECT_TRUE(headless);
    std::optional<Bitmap> shot = loadPngFile((dir / "shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1080) << "the default device's screen";
    fs::remove_all(dir);
}

// As `make run` on a machine without a display: the demo walks the main path and leaves its
// pictures and the share record where it says.
TEST(WindowPlayerTest, WithoutADisplayOrASceneTheDemoRunsAndSaysWhereItsOutputWent) {
    std::map<std::string, std::string> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name)) saved[name] = v;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const fs::path dir = tempFolder("demo");
    const fs::path before = fs::current_path();
    // The demo puts its folder under the working directory, even though --data-dir names another
    // place, so the run happens inside the temporary folder. The old directory is restored before
    // remove_all deletes this one.
    fs::current_path(dir);
    ::testing::internal::CaptureStdout();
    const int code = runDoorsight({"--data-dir", (dir / "data").string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    fs::current_path(before);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(code, 0) << out;
    // The temporary path may contain symbolic links; canonical resolves them, to match the
    // resolved path the run prints.
    const fs::path demo = fs::canonical(dir) / "doorsight-demo";
    EXPECT_NE(out.find("share record: " + (demo / "data/shares/share-1.json").string()), std::string::npos) << out;
    EXPECT_NE(out.find("screenshots: " + demo.string()), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(demo / "data/shares/share-1.json"));
    EXPECT_TRUE(fs::exists(demo / "6-room.png"));
    fs::remove_all(dir);
}

// Where a point of the phone's screen (pixels, lower-left origin) lies in the window.
Vec2 windowPoint(SDL_Window* window, int screenWidth, int screenHeight, Vec2 screen) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // The screen is fitted into the window whole and centred. A 360 x 640 screen in a 720 x 640
    // window gets scale min(2, 1) = 1 and offset (180, 0), so screen point (20, 40) lands at (200,
    // 600); y turns over because SDL counts from the top.
    const float scale = std::min(float(ww) / screenWidth, float(wh) / screenHeight);
    const Vec2 offset((ww - screenWidth * scale) / 2, (wh - screenHeight * scale) / 2);
    return {offset.x + screen.x * scale, offset.y + (screenHeight - screen.y) * scale};
}

// Queues a left-button event for the window; SDL_PushEvent copies it, so the local may go. The
// scene reacts when a later engine step reads the queue. The coordinates are cut to whole pixels.
void pushMouseButton(SDL_Window* window, Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    SDL_PushEvent(&e);
}

// Draws the same scene at the same size in either mode and returns the last frame, or an empty one
// when graphics did not start in the mode asked for. That check is an EXPECT since ASSERT cannot
// leave a function that returns a value. Two frames pass before interact is called, so it meets a
// scene already running.
FramePixels drawDoorScene(bool inWindow, const std::function<void(Engine&, Graphics&)>& interact) {
    constexpr int kWidth = 360, kHeight = 640;
    Engine engine;
    GraphicsOptions options;
    options.window = inWindow;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    auto graphics = Graphics::start(engine, options);
    EXPECT_TRUE(graphics && graphics->hasWindow() == inWindow);
    if (!graphics || graphics->hasWindow() != inWindow) return {};
    DeviceState state;
    state.screenWidth = kWidth;
    state.screenHeight = kHeight;
    std::unique_ptr<InputSource> source;
    if (inWindow) {
        source = std::make_unique<WindowInputSource>(sdlWindowOf(graphics->context()), state);
    } else {
        auto scripted = std::make_unique<ScriptedInputSource>();
        scripted->state = state;
        source = std::move(scripted);
    }
    Input input(engine, std::move(source));
    EventSystem events(engine);
    EXPECT_TRUE(SceneManager::loadSceneFile(kDoorScene, SceneManager::When::Now));
    engine.step();
    engine.step();
    if (interact) interact(engine, *graphics);
    return graphics->renderer().readFrame();
}

TEST(WindowPlayerTest, ATapInTheWindowReachesTheSceneAndTheFrameMatchesHeadless) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs it)";
    FramePixels beforeTap;
    bool clicked = false;
    FramePixels afterTap = drawDoorScene(true, [&](Engine& engine, Graphics& graphics) {
        // Read before the tap, since the listener turns the panel green and the headless picture
        // to compare with has no tap.
        beforeTap = graphics.renderer().readFrame();
        GameObject* panel = engine.scene().findObject("Panel");
        ASSERT_NE(panel, nullptr);
        panel->getComponent<Button>()->addListener([&, panel] {
            clicked = true;
            panel->getComponent<Image>()->color = {0, 1, 0, 1};
        });
        SDL_Window* window = sdlWindowOf(graphics.context());
        const Vec2 at = windowPoint(window, 360, 640, Vec2(20, 40)); // on the panel, clear of its text
        pushMouseButton(window, SDL_MOUSEBUTTONDOWN, at);
        // Press and release each get a frame of their own, and a further frame draws the colour
        // set by the listener.
        engine.step();
        pushMouseButton(window, SDL_MOUSEBUTTONUP, at);
        engine.step();
        engine.step();
    });
    ASSERT_FALSE(afterTap.empty());
    EXPECT_TRUE(clicked);
    // The tapped point again: 40 up from the bottom of 640 is row 600 from the top, and column 20
    // starts at byte 80. High green with low red tells the new colour.
    const uint8_t* panelPixel = afterTap.rowFromTop(640 - 40) + 20 * 4;
    EXPECT_GT(panelPixel[1], 200);
    EXPECT_LT(panelPixel[0], 60);

    FramePixels headless = drawDoorScene(false, nullptr);
    ASSERT_EQ(headless.width, beforeTap.width);
    ASSERT_EQ(headless.height, beforeTap.height);
    EXPECT_LT(meanDifference(headless.rgba.data(), beforeTap.rgba.data(), size_t(headless.width) * headless.height), 1.0);
}

TEST(WindowPlayerTest, BenchFramesTimesTheFramesAndTheScreenshotsTakenMeanwhile) {
    const fs::path dir = tempFolder("bench-frames");
    testing::internal::CaptureStdout();
    const int code = runDoorsight({"--data-dir", (dir / "data").string(), "bench-frames", kDoorScene, "--frames", "12",
                                   "--turn", "2", "--capture-every", "4", "--paced"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("frames 12\n"), std::string::npos) << out;
    // Twelve frames with a capture every fourth make 12 / 4 = 3.
    EXPECT_NE(out.find("screenshots 3 of 3 written\n"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "data" / "bench-frames.png")) << "the run leaves no screenshot behind";
    fs::remove_all(dir);
}

// --press clicks buttons before the timed frames, so a screen the app opens on a tap can be timed;
// a path that names no shown button stops the run instead of timing the wrong screen.
TEST(WindowPlayerTest, BenchFramesPressesButtonsBeforeTiming) {
    const fs::path dir = tempFolder("bench-press");
    struct Case {
        const char* press;
        int code;
        const char* logged;
    } cases[] = {
        {"Canvas/Configurator/Header/Plaats", 0, "navigating to panel: \"Room\""},
        {"Canvas/Configurator/Header/Nergens", 1, "BENCH: No button shown at Canvas/Configurator/Header/Nergens"},
        {"Canvas/Room/ARMenu/In de muur", 1, "BENCH: No button shown at Canvas/Room/ARMenu/In de muur"}, // not shown yet
    };
    for (const Case& c : cases) {
        LogCapture log;
        testing::internal::CaptureStdout();
        const int code = runDoorsight({"--data-dir", (dir / "data").string(), "bench-frames", "Main", "--frames", "2",
                                       "--press", c.press});
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << c.press;
        bool logged = false;
        for (const LogEntry& e : log.entries()) logged |= e.message.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << c.press;
        // Both sides are booleans: the timing line has to be there exactly when the run succeeds,
        // so a refused press may not print one.
        EXPECT_EQ(out.find("frames 2\n") != std::string::npos, c.code == 0) << c.press << ": " << out;
    }
    fs::remove_all(dir);
}

// An idle screen costs the window (a browser's GPU process) nothing: a frame that draws nothing new
// is not presented, unless the window changed size.
TEST(WindowPlayerTest, AStillFrameIsNotPresentedAgain) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs it)";
    Engine engine;
    auto source = std::make_unique<ScriptedInputSource>();
    source->state.screenWidth = 90;
    source->state.screenHeight = 160;
    Input input(engine, std::move(source));
    GraphicsOptions options;
    options.window = true;
    options.screenWidth = 90;
    options.screenHeight = 160;
    std::unique_ptr<Graphics> graphics = Graphics::start(engine, options);
    ASSERT_NE(graphics, nullptr);
    ASSERT_TRUE(graphics->hasWindow());
    Camera* camera = engine.scene().createObject("Camera")->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 1, 1};

    const FrameRenderer& frames = graphics->frames();
    // The first frames may present more than once, so the count after them is a base and the
    // checks below look at growth: ten still frames add 0, a new background adds 1 over ten
    // frames.
    engine.run(3);
    const uint64_t shown = frames.framesPresented();
    EXPECT_GE(shown, 1u);
    engine.run(10);
    EXPECT_EQ(frames.framesPresented(), shown) << "ten still frames";
    camera->backgroundColor = {1, 0, 0, 1};
    engine.run(10);
    EXPECT_EQ(frames.framesPresented(), shown + 1) << "one change, one picture";
    SDL_SetWindowSize(sdlWindowOf(graphics->context()), 120, 200);
    // SDL learns of the new size through the window system's events, so they are pumped before the
    // next frames run.
    SDL_PumpEvents();
    engine.run(10);
    EXPECT_EQ(frames.framesPresented(), shown + 2) << "the resized window shows the picture again";
}

} // namespace
} // namespace ds
