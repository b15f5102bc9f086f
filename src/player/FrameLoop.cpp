#include "player/FrameLoop.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace ds {
namespace {

int displayRate() {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

} // namespace

void runFrameLoop(std::function<bool()> frame) {
    const auto framePeriod = std::chrono::duration<double>(1.0 / displayRate());
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        if (!frame()) return;
        // Presenting waits for the display where the driver can; elsewhere the loop waits.
        std::this_thread::sleep_until(start + framePeriod);
    }
}

} // namespace ds
