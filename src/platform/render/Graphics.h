#pragma once
// Everything that puts the scene on a screen, set up in one call: the GL context (a window, or
// headless), the renderer, the per-frame drawing and screen capture.
//   auto graphics = Graphics::start(engine, {.dataFolder = dir}); // headless: real pictures, no display
#include <memory>
#include <string>

namespace ds {

class Engine;
class FrameRenderer;
class GlContext;
class Renderer;
class ScreenCapture;

struct GraphicsOptions {
    bool window = false;          // a desktop window; headless without one or when no display works
    std::string title = "doorsight";
    int screenWidth = 1080;       // the phone's screen, for the window's shape
    int screenHeight = 1920;
    std::string dataFolder;       // where screenshots requested under a bare name go
};

class Graphics {
public:
    // Null (logged) when no GL ES 3 context can be made at all.
    static std::unique_ptr<Graphics> start(Engine& engine, const GraphicsOptions& options);
    ~Graphics();

    bool hasWindow() const;
    GlContext& context() { return *context_; }
    Renderer& renderer() { return *renderer_; }
    FrameRenderer& frames() { return *frames_; }
    ScreenCapture& capture() { return *capture_; }

private:
    Graphics() = default;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FrameRenderer> frames_;
    std::unique_ptr<ScreenCapture> capture_;
};

// Whether a desktop display can show a window (SDL finds a video driver other than its offscreen
// and dummy ones).
bool displayAvailable();

// The window size for a phone screen: scaled down, keeping its shape, to fit 90% of the desktop's
// usable area (the screen's own size when it fits).
void fitWindowSize(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight, int& width, int& height);

} // namespace ds
