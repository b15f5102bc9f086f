#pragma once
// An OpenGL ES 3.0 context: in a window, or headless (EGL on Mesa, no display needed).
#include <memory>
#include <string>

struct SDL_Window;

namespace ds {

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual bool makeCurrent() = 0;
    virtual bool hasWindow() const = 0;
    virtual int drawableWidth() const = 0;  // the window's pixels; 0 when headless
    virtual int drawableHeight() const = 0;
    virtual void present() = 0;              // shows the window's back buffer; nothing when headless
};

// Surfaceless EGL: draws only into framebuffer objects. Null (logged) when EGL is not usable.
std::unique_ptr<GlContext> createHeadlessGlContext();

// An SDL2 window with a GL ES 3.0 context, resizable, vsync on. Null (logged) without a display.
// SDL's video subsystem stays initialised while the window lives.
std::unique_ptr<GlContext> createWindowGlContext(const std::string& title, int width, int height);
SDL_Window* sdlWindowOf(GlContext& context); // null for a headless context

// Loads the GL driver for the rest of the process (through the headless display, which stays
// initialised); false when there is none.
bool keepGlDriverLoaded();
// Whether this process has loaded the GL driver (a headless context or a window was made).
bool glDriverLoaded();

} // namespace ds
