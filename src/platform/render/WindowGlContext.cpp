/*
 * Opens an SDL window with an OpenGL ES 3.0 context and hands both out as a GlContext. The order
 * of set-up matters: hints come before video starts, attributes before the window, and the window
 * before its context. A step that fails logs the reason, undoes the steps before it and returns
 * null. On success the returned object owns all of it and releases it in reverse order.
 */
#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

#include <SDL.h>

#include <string>

namespace ds {
namespace {

class WindowGlContext : public GlContext {
public:
    WindowGlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~WindowGlContext() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        // SDL counts its subsystem users, so this balances the one SDL_InitSubSystem call made for
        // this window and leaves other users of video running.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    bool hasWindow() const override { return true; }
    int drawableWidth() const override {
        int w = 0, h = 0;
        // Measured in pixels, whereas the size given at creation is in screen units. On a display
        // scaled by two, an 800 wide window can report 1600.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int drawableHeight() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }
    void present() override { SDL_GL_SwapWindow(window_); }
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

} // namespace

std::unique_ptr<GlContext> createWindowGlContext(const std::string& title, int width, int height) {
    // SDL unloads the driver when its last window closes; held here it stays mapped, so its
    // one-time set-up stays reachable and the next window opens fast.
    keepGlDriverLoaded();
    // EGL on X11 too, so the window and headless paths share one GL ES driver path.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("RENDER: No window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the frame is drawn offscreen and copied in
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        logError(std::string("RENDER: Could not open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The error text is read before the clean-up, because later SDL calls may overwrite it.
        logError(std::string("RENDER: Could not create an OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Asks present() to wait for the display's refresh. The result is not checked, as the context
    // works without it.
    SDL_GL_SetSwapInterval(1);
    return std::make_unique<WindowGlContext>(window, context);
}

// Null for a context of another kind. The window still belongs to the context, so callers must not
// destroy it or use it after the context is gone.
SDL_Window* sdlWindowOf(GlContext& context) {
    auto* windowContext = dynamic_cast<WindowGlContext*>(&context);
    return windowContext ? windowContext->window() : nullptr;
}

} // namespace ds
