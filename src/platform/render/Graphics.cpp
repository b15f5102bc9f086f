/*
 * Brings up graphics in dependency order: a GL context, the renderer that needs it, then frame
 * drawing and screen capture on top of that renderer. A requested window is tried first, and any
 * failure there falls through to a headless context. SDL's video subsystem is reference counted,
 * so each successful start here is paired with a quit.
 */
#include "platform/render/Graphics.h"

#include "platform/capture/ScreenCapture.h"
#include "platform/core/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

#include <SDL.h>

#include <algorithm>

namespace ds {

// The tighter side decides, and the 1.0 cap prevents enlarging. A 1080x1920 screen on a 1920x1080
// desktop gives ratios 1.6 and 0.50625, so the window is 547x972 after rounding. The lower bounds
// of 1 avoid division by zero and empty windows.
void fitWindowSize(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight, int& width, int& height) {
    const float scale = std::min({1.0f, 0.9f * float(desktopWidth) / float(std::max(screenWidth, 1)),
                                  0.9f * float(desktopHeight) / float(std::max(screenHeight, 1))});
    width = std::max(1, int(float(screenWidth) * scale + 0.5f));
    height = std::max(1, int(float(screenHeight) * scale + 0.5f));
}

namespace {

// Starts SDL's video; false, with why, when there is no display to show a window on.
bool initDisplay(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Without a desktop SDL falls back to drivers that show nothing; the headless path is the one
    // meant for that.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        // The start above succeeded, so its reference must be given back before reporting failure;
        // callers quit only after a true result.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "only SDL's " + driver + " video driver";
        return false;
    }
    return true;
}

std::unique_ptr<GlContext> openWindow(const GraphicsOptions& options) {
    std::string why;
    if (!initDisplay(why)) {
        logInfo("RENDER: No display (" + why + "); drawing headless");
        return nullptr;
    }
    // Starts as the phone's screen size, so if the query fails and leaves it untouched, the window
    // becomes 90% of that size.
    SDL_Rect desktop{0, 0, options.screenWidth, options.screenHeight};
    SDL_GetDisplayUsableBounds(0, &desktop);
    int width = 0, height = 0;
    fitWindowSize(options.screenWidth, options.screenHeight, desktop.w, desktop.h, width, height);
    auto window = createWindowGlContext(options.title, width, height);
    SDL_QuitSubSystem(SDL_INIT_VIDEO); // the window holds its own reference
    if (window)
        logInfo("RENDER: Window " + std::to_string(width) + "x" + std::to_string(height) + " for the " +
                std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight) + " screen");
    return window;
}

} // namespace

bool displayAvailable() {
    std::string why;
    if (!initDisplay(why)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<Graphics> Graphics::start(Engine& engine, const GraphicsOptions& options) {
    std::unique_ptr<Graphics> g(new Graphics());
    if (options.window) g->context_ = openWindow(options);
    if (!g->context_) g->context_ = createHeadlessGlContext();
    // Returning early destroys the half-built object, which is fine because resetting an empty
    // pointer does nothing.
    if (!g->context_) return nullptr;
    g->renderer_ = createGlRenderer();
    if (!g->renderer_) return nullptr;
    g->frames_ = std::make_unique<FrameRenderer>(engine, *g->renderer_, g->context_.get());
    g->capture_ = std::make_unique<ScreenCapture>(engine, *g->renderer_, options.dataFolder);
    return g;
}

// Teardown runs opposite to start. context_ is not reset here: as a member it is destroyed after
// this body, and so outlives the renderer.
Graphics::~Graphics() {
    // Writes finish and GL objects go while the context still exists.
    capture_.reset();
    frames_.reset();
    renderer_.reset();
}

bool Graphics::hasWindow() const { return context_ && context_->hasWindow(); }

} // namespace ds
