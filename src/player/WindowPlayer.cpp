#include "player/WindowPlayer.h"

#include "host/AppHost.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlContext.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ObjectPath.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "player/FrameLoop.h"
#include "player/FrameTimes.h"
#include "player/WindowInputSource.h"
#include "player/WindowPictureChooser.h"
#include "player/WindowShare.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

namespace ds {

const char* const kWindowControlsHelp =
    "Window controls:\n"
    "  left mouse button    a finger on the screen (touch-screen fingers work as themselves)\n"
    "  mouse wheel          scrolls the list under the mouse\n"
    "  Ctrl + left drag     a second finger mirrored about the screen's centre: drag towards or\n"
    "                       away from the centre to pinch, around it to twist\n"
    "  Escape               the back key\n"
    "  W / S, A / D         move the phone forward / back, left / right in the room\n"
    "  R / F                raise / lower the phone\n"
    "  Q / E, right drag    turn the phone left / right (right drag also tilts it)\n"
    "  T / G                tilt the phone up / down\n"
    "  O                    turn the phone in the hand: landscape, upside down, back to portrait\n";

namespace {

const char* const kBenchScreenshot = "bench-frames.png"; // taken over and over, removed at the end

// The window's loop, at the display's rate. In the browser it goes on after play() returns, so it
// shares the host.
void playInWindow(std::shared_ptr<AppHost> host, WindowInputSource& window, long long frames) {
    host->engine().clock().setFixedStep(0); // real time
    runFrameLoop([host, &window, frames, n = 0LL]() mutable {
        Engine& e = host->engine();
        if ((frames != 0 && n >= frames) || e.quitRequested()) return false;
        e.step();
        ++n;
        if (window.quitRequested()) e.quit();
        return true;
    });
}

// Clicks the button at path as a tap would; false (logged) when there is none or it is not shown.
bool pressButton(Scene& scene, const std::string& path) {
    GameObject* object = findObjectByPath(scene, path);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button || !object->activeInScene()) {
        logError("BENCH: No button shown at " + path);
        return false;
    }
    button->click();
    return true;
}

// Times each frame to its drawn picture, the phone turning to and fro, and reports the times.
// False when a button to press first is not there.
bool benchFrames(AppHost& host, const PlayOptions& options) {
    Engine& engine = host.engine();
    Graphics* graphics = host.graphics();
    std::vector<double> times;
    std::vector<std::shared_ptr<CaptureOperation>> captures;
    float turn = options.turnDegrees;
    for (const std::string& path : options.press) {
        if (!pressButton(engine.scene(), path)) return false;
        for (int n = 0; n < 30; ++n) engine.step();
    }
    // Not timed: the first half second, while shaders compile, pictures upload and layouts settle.
    for (int n = 0; n < 30; ++n) engine.step();
    if (graphics) graphics->renderer().finish();
    for (long long n = 0; n < std::max(options.frames, 1LL) && !engine.quitRequested(); ++n) {
        PhonePose& phone = host.scripted()->state.phone;
        if (std::abs(phone.yawDegrees + turn) > 20) turn = -turn;
        phone.yawDegrees += turn;
        const auto start = std::chrono::steady_clock::now();
        if (options.captureEvery > 0 && n % options.captureEvery == 0)
            captures.push_back(ScreenCapture::captureScreenshot(kBenchScreenshot));
        engine.step();
        if (graphics) graphics->renderer().finish(); // until the picture is there, as a display needs it
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (options.paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16'667));
    }
    printFrameTimes(summarizeFrameTimes(std::move(times)), *options.frameTimes);
    if (options.memory) printMemory(processMemory(), options.bareContextMemory, *options.frameTimes);
    if (captures.empty()) return true;
    while (graphics && !captures.back()->isDone()) {
        graphics->capture().waitForWrites();
        engine.step();
    }
    const auto written = std::count_if(captures.begin(), captures.end(), [](const auto& c) { return c->succeeded(); });
    *options.frameTimes << "screenshots " << written << " of " << captures.size() << " written\n";
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(Application::persistentDataPath()) / kBenchScreenshot, ignored);
    return true;
}

// The last frame drawn to the file; false (logged) when there is none or it cannot be written.
bool writeScreenshot(Graphics* graphics, const std::string& path) {
    if (!graphics) {
        logError("CAPTURE: No picture to write to " + path);
        return false;
    }
    graphics->capture().waitForWrites();
    // a picture to keep is sharp, though the view was still moving in the last frame
    if (graphics->frames().lastFrameReduced()) graphics->frames().renderFrame(true);
    const std::string error = graphics->capture().writeLastFrame(path);
    if (!error.empty()) {
        logError("CAPTURE: Screenshot " + path + " failed: " + error);
        return false;
    }
    return true;
}

} // namespace

int play(std::shared_ptr<Engine> engine, const DeviceProfile& device, const PlayOptions& options) {
    WindowInputSource* window = nullptr;
    AppHostSetup setup{.window = !options.headless, .windowShare = windowSharePresenter(), .windowPictureChooser = windowPictureChooser()};
    setup.windowInput = [&window](GlContext& context, const DeviceState& initial) {
#ifdef __EMSCRIPTEN__
        constexpr bool kFitScreen = true; // the page draws at the canvas's device pixels
#else
        constexpr bool kFitScreen = false; // screenshots keep the device's size
#endif
        auto source = std::make_unique<WindowInputSource>(sdlWindowOf(context), initial, kFitScreen);
        window = source.get();
        return source;
    };
    auto host = std::make_shared<AppHost>(std::move(engine), device, std::move(setup));
    if (!host->graphics()) logError("RENDER: No OpenGL ES 3 context; the app runs without pictures");
    if (window) playInWindow(host, *window, options.frames);
    else if (!options.frameTimes) host->engine().run(options.frames > 0 ? options.frames : 1);
    else if (!benchFrames(*host, options)) return 1;
    if (!options.screenshot.empty() && !writeScreenshot(host->graphics(), options.screenshot)) return 1;
    return 0;
}

} // namespace ds
