/*
 * Makes OpenGL ES 3 contexts through EGL that need no window. The first request sets up one
 * display, shared by every later context; each context then binds the API, picks a configuration,
 * and is handed out already current on the calling thread. Any step that fails is logged and
 * yields null.
 */
#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/RasterThreads.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstring>

namespace ds {
namespace {

// Matches whole names in a space-separated list: a hit must start the list or follow a space, and
// end at a space or the terminator. So EGL_KHR_image is not found inside EGL_KHR_image_base. A
// null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The display stays initialised for the life of the process: contexts come and go (tests make
// many), and terminating it under a live context of another owner would break that one.
std::atomic<bool> driverLoaded{false};

EGLDisplay headlessDisplay() {
    // The static initialiser runs once, even with several threads calling, so a failed setup is
    // remembered and not tried again.
    static EGLDisplay display = [] {
        driverLoaded = true;
        // Has to precede the first EGL call below, since the driver takes the thread count from
        // the environment when it loads.
        chooseSoftwareRasterThreads();
        EGLDisplay d = EGL_NO_DISPLAY;
        // Asked without a display, EGL lists its client extensions, or returns null where it does
        // not support the question.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            auto getPlatformDisplay =
                reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        // Reached without the surfaceless platform, or when that gave no display.
        if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (d == EGL_NO_DISPLAY) return d;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

class HeadlessGlContext : public GlContext {
public:
    HeadlessGlContext(EGLDisplay display, EGLContext context, EGLSurface surface)
        : display_(display), context_(context), surface_(surface) {}
    ~HeadlessGlContext() override {
        // EGL puts off destroying a context while it is current, so it is released first.
        if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        eglDestroyContext(display_, context_);
        eglReleaseThread();
    }
    bool makeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }
    bool hasWindow() const override { return false; }
    int drawableWidth() const override { return 0; }
    int drawableHeight() const override { return 0; }
    void present() override {}

private:
    EGLDisplay display_;
    EGLContext context_;
    EGLSurface surface_;
};

} // namespace

bool keepGlDriverLoaded() { return headlessDisplay() != EGL_NO_DISPLAY; }
// Turns true as display setup begins, even if that then fails; asking does not load anything.
bool glDriverLoaded() { return driverLoaded; }

std::unique_ptr<GlContext> createHeadlessGlContext() {
    EGLDisplay display = headlessDisplay();
    if (display == EGL_NO_DISPLAY) {
        logError("RENDER: No EGL display for headless rendering (is Mesa's libegl-mesa0 installed?)");
        return nullptr;
    }
    // The bound API is per-thread state that eglReleaseThread resets, so it is bound again for
    // each context.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        logError("RENDER: EGL cannot bind the OpenGL ES API");
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        logError("RENDER: EGL offers no OpenGL ES 3 configuration");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        logError("RENDER: EGL could not create an OpenGL ES 3.0 context");
        return nullptr;
    }
    // Everything is drawn into framebuffer objects; a surface is needed only without
    // surfaceless support.
    EGLSurface surface = EGL_NO_SURFACE;
    // With this extension a context can be current without a surface. Otherwise a 1x1 pbuffer
    // stands in, which is why the configuration asks for EGL_PBUFFER_BIT.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    }
    // From here the object owns context and surface, so the failure return below destroys both.
    auto result = std::make_unique<HeadlessGlContext>(display, context, surface);
    if (!result->makeCurrent()) {
        logError("RENDER: EGL could not make the headless context current");
        return nullptr;
    }
    return result;
}

} // namespace ds
