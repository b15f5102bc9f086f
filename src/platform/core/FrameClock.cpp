/*
 * Advances the frame's time and duration on each beginFrame call, by the fixed step when one is
 * set and otherwise from the steady clock.
 */
#include "platform/core/FrameClock.h"

namespace ds {

void FrameClock::beginFrame() {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        start_ = last_ = now;
        time_ = 0;
        deltaTime_ = fixedStep_ > 0 ? fixedStep_ : 0;
    } else if (fixedStep_ > 0) {
        deltaTime_ = fixedStep_;
        time_ += fixedStep_;
    } else {
        deltaTime_ = std::chrono::duration<float>(now - last_).count();
        time_ = std::chrono::duration<double>(now - start_).count();
    }
    // Updated in fixed-step mode too, so a switch to real time measures one frame only.
    last_ = now;
    ++frameCount_;
}

} // namespace ds
