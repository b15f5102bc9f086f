#include "player/WindowPlayer.h"

#include "platform/capture/ScreenCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/events/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/GlContext.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/services/Application.h"
#include "platform/core/FileSystem.h"
#include "player/FrameTimes.h"
#include "player/PhoneCamera.h"
#include "player/WindowInputSource.h"
#include "sharing/ShareSheetOverlay.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace ds {

const char* const kWindowControlsHelp =
    "Window controls:\n"
    "  left mouse button    a finger on the screen (touch-screen fingers work as themselves)\n"
    "  Ctrl + left drag     a second finger mirrored about the screen's centre: drag towards or\n"
    "                       away from the centre to pinch, around it to twist\n"
    "  Escape               the back key\n"
    "  W / S, A / D         move the phone forward / back, left / right in the room\n"
    "  R / F                raise / lower the phone\n"
    "  Q / E, right drag    turn the phone left / right (right drag also tilts it)\n"
    "  T / G                tilt the phone up / down\n"
    "  O                    turn the phone in the hand: landscape, upside down, back to portrait\n";

namespace {

int displayRate() {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

// Where "save picture" puts a shared screenshot: the desktop's pictures folder.
std::string picturesFolder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Pictures";
    return defaultPersistentDataPath() + "/Pictures";
}

ShareSheetActions desktopShareActions() {
    ShareSheetActions actions;
    actions.copyText = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) logError(std::string("SHARE: cannot copy the text: ") + SDL_GetError());
    };
    actions.savePicture = [](const std::string& imagePath) -> std::string {
        const std::string folder = picturesFolder();
        const std::string target = folder + "/" + std::filesystem::path(imagePath).filename().string();
        Bytes bytes;
        std::string error = readAllBytes(imagePath, bytes);
        if (error.empty() && !createDirectory(folder)) error = "cannot create " + folder;
        if (error.empty()) error = writeAllBytes(target, bytes);
        if (!error.empty()) {
            logError("SHARE: cannot save the picture: " + error);
            return {};
        }
        return target;
    };
    return actions;
}

} // namespace

int play(Engine& engine, const DeviceProfile& device, const PlayOptions& options) {
    GraphicsOptions g;
    g.window = !options.headless;
    g.title = "doorsight - " + (device.name.empty() ? std::string("phone") : device.name);
    g.screenWidth = device.screenWidth;
    g.screenHeight = device.screenHeight;
    std::unique_ptr<Graphics> graphics = Graphics::start(engine, g);
    if (!graphics) logError("RENDER: No OpenGL ES 3 context; the app runs without pictures");

    const DeviceState initial = initialDeviceState(device);
    WindowInputSource* window = nullptr;
    std::unique_ptr<InputSource> source;
    if (graphics && graphics->hasWindow()) {
        auto w = std::make_unique<WindowInputSource>(sdlWindowOf(graphics->context()), initial);
        window = w.get();
        source = std::move(w);
    } else {
        auto s = std::make_unique<ScriptedInputSource>();
        s->state = initial;
        source = std::move(s);
    }
    Input input(engine, std::move(source));
    EventSystem events(engine);
    installShareSheetOverlay(window ? desktopShareActions() : ShareSheetActions{});

    if (window) {
        engine.clock().setFixedStep(0); // real time, at the display's rate
        PhoneCamera motion;
        const auto framePeriod = std::chrono::duration<double>(1.0 / displayRate());
        for (long long n = 0; (options.frames == 0 || n < options.frames) && !engine.quitRequested(); ++n) {
            const auto start = std::chrono::steady_clock::now();
            engine.step();
            motion.follow(input.phonePose());
            if (window->quitRequested()) engine.quit();
            // Presenting waits for the display where the driver can; elsewhere the loop waits.
            std::this_thread::sleep_until(start + framePeriod);
        }
    } else if (options.frameTimes) {
        std::vector<double> times;
        for (long long n = 0; n < std::max(options.frames, 1LL) && !engine.quitRequested(); ++n) {
            const auto start = std::chrono::steady_clock::now();
            engine.step();
            if (graphics) graphics->renderer().finish(); // until the picture is there, as a display needs it
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        printFrameTimes(summarizeFrameTimes(std::move(times)), *options.frameTimes);
    } else {
        engine.run(options.frames > 0 ? options.frames : 1);
    }

    if (!options.screenshot.empty()) {
        if (!graphics) {
            logError("CAPTURE: No picture to write to " + options.screenshot);
            return 1;
        }
        graphics->capture().waitForWrites();
        const std::string error = graphics->capture().writeLastFrame(options.screenshot);
        if (!error.empty()) {
            logError("CAPTURE: Screenshot " + options.screenshot + " failed: " + error);
            return 1;
        }
    }
    return 0;
}

} // namespace ds
