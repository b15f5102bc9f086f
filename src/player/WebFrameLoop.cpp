#include "player/FrameLoop.h"

#include <emscripten.h>

namespace ds {
namespace {

// Lives as long as the page: the animation frames call it after main has returned.
std::function<bool()>* g_frame = nullptr;

void onAnimationFrame() {
    if ((*g_frame)()) {
        // the page's hook (web/doorsight-pre.js) counts frames and marks the first one
        EM_ASM({ if (Module.doorsightFrameDrawn) Module.doorsightFrameDrawn(); });
        return;
    }
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.doorsightStopped) Module.doorsightStopped(); });
}

} // namespace

void runFrameLoop(std::function<bool()> frame) {
    g_frame = new std::function<bool()>(std::move(frame));
    // fps 0: the browser's animation frame; no simulated infinite loop, so main returns and its
    // stack goes: everything the frame uses is on the heap
    emscripten_set_main_loop(onAnimationFrame, 0, false);
}

} // namespace ds
