#pragma once
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

namespace ds {

class Component;
class FrameClock;

// Runs the routines of all components; the engine resumes them at their points in the frame.
class RoutineScheduler {
public:
    RoutineHandle start(Component& owner, Routine routine);
    void stopAll(Component& owner);
    void resumeTimed(const FrameClock& clock);  // frame, seconds, operation and routine waits
    void resumeDrawnFrame();                    // waits for the drawn frame
    size_t activeCount() const { return active_.size(); }
    void clear();

private:
    void resume(const std::shared_ptr<RoutineState>& state);
    void finish(const std::shared_ptr<RoutineState>& state);
    void compact();

    std::vector<std::shared_ptr<RoutineState>> active_;
};

} // namespace ds
