#pragma once
#include <chrono>

namespace ds {

// Time since start at the start of the frame and the last frame's duration. With a fixed step
// (headless runs and tests) every frame lasts exactly that long.
class FrameClock {
public:
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long long frameCount() const { return frameCount_; }
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float seconds) { fixedStep_ = seconds; } // 0: real time

    void beginFrame(); // advances the clock; the first frame starts at time 0

private:
    double time_ = 0;
    float deltaTime_ = 0;
    long long frameCount_ = 0;
    float fixedStep_ = 1.0f / 60.0f;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace ds
