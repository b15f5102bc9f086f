#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

namespace ds {

// The page holds the browser's GL driver for as long as it is open.
bool keepGlDriverLoaded() { return true; }
bool glDriverLoaded() { return true; }

// A browser draws into the page's canvas only: the window context is the one there is.
std::unique_ptr<GlContext> createHeadlessGlContext() {
    logError("RENDER: No headless drawing in the browser; the page's canvas is the only context");
    return nullptr;
}

} // namespace ds
