/*
 * Starts coroutine frames, resumes them when their waits end, and destroys them. A co_await inside
 * a routine records what it waits for in the shared RoutineState; the two passes over active_ read
 * that record and resume the routines that are ready. The state is shared, so it outlives the
 * frame and a handle or a waiting routine can still read done. Resuming runs routine code that may
 * start or stop others, so the walks go over a copy of active_ and check done before each resume.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

namespace ds {

namespace {
const FrameClock& engineClock() { return Engine::current().clock(); }
} // namespace

Routine::promise_type::Wait Routine::promise_type::await_transform(NextFrame) {
    state->wait = WaitKind::Frame;
    // The frame number keeps the routine from going on in the frame where it began to wait: a wait
    // begun in frame 10 is ready from frame 11.
    state->waitFrame = engineClock().frameCount();
    return {};
}

Routine::promise_type::Wait Routine::promise_type::await_transform(WaitSeconds w) {
    state->wait = WaitKind::Seconds;
    state->waitFrame = engineClock().frameCount();
    // With the clock at 2.0, a wait of 0.5 seconds ends in the first timed pass at 2.5 or later.
    // The frame number is kept too, so a wait of 0 seconds still lasts until the next frame.
    state->waitUntil = engineClock().time() + w.seconds;
    return {};
}

Routine::promise_type::Wait Routine::promise_type::await_transform(DrawnFrame) {
    state->wait = WaitKind::DrawnFrame;
    return {};
}

Routine::promise_type::Wait Routine::promise_type::await_transform(const AsyncOperation& op) {
    // Ready means the coroutine does not suspend at all and goes on in the same call.
    if (op.isDone()) return {true};
    state->wait = WaitKind::Operation;
    // Only the address is kept, so the operation must stay alive until the wait is over:
    // resumeTimed() reads it in each pass.
    state->operation = &op;
    return {};
}

Routine::promise_type::Wait Routine::promise_type::await_transform(const RoutineHandle& h) {
    // An empty handle counts as done, so waiting for it does not suspend.
    if (h.done()) return {true};
    state->wait = WaitKind::Routine;
    // Sharing the state keeps done readable after the other routine's frame has been destroyed.
    state->other = h.state();
    return {};
}

Routine::promise_type::Wait Routine::promise_type::await_transform(Routine&& child) {
    if (!state->owner) return {true};
    // The child runs up to its first wait inside this call. If it has already ended by then, its
    // handle is done and the parent goes on without suspending.
    return await_transform(state->owner->startRoutine(std::move(child)));
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    // Takes the frame away from the Routine, whose destructor would otherwise destroy it at the
    // end of this call.
    auto handle = std::exchange(routine.handle_, nullptr);
    if (!handle) return {};
    std::shared_ptr<RoutineState> state = handle.promise().state;
    state->owner = &owner;
    state->handle = handle;
    owner.routines_.push_back(state);
    active_.push_back(state);
    // Comes after both lists know the routine, because its body may stop the owner's routines,
    // itself included, before its first wait.
    resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || !state->handle) return;
    // The old wait is cleared first, since the next co_await writes a new one while the frame
    // runs.
    state->wait = WaitKind::None;
    state->operation = nullptr;
    state->other.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->done) {
        // stopped while it ran: the frame could not be destroyed from inside
        state->handle.destroy();
        state->handle = nullptr;
    } else if (state->handle.done()) {
        // The final suspend keeps an ended frame alive, so its done() can be read here and
        // finish() can destroy it.
        finish(state);
    }
}

// Ends a routine that ran to its end or threw. The exception is logged and goes no further, so one
// failing routine does not break the frame loop or those waiting for it.
void RoutineScheduler::finish(const std::shared_ptr<RoutineState>& state) {
    state->done = true;
    if (state->error) {
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            logError(std::string("Uncaught exception in routine: ") + e.what(), state->owner);
        } catch (...) {
            logError("Uncaught exception in routine", state->owner);
        }
    }
    state->handle.destroy();
    state->handle = nullptr;
    if (state->owner) std::erase(state->owner->routines_, state);
    // whoever waits for this routine goes on right away
    const auto waiting = active_;
    // Chains unwind in one call: if A waits for B and B for C, the end of C resumes B, and if B
    // then ends, its own finish() resumes A.
    for (const auto& w : waiting)
        if (!w->done && w->wait == WaitKind::Routine && w->other == state) resume(w);
}

// Routines elsewhere that wait for a stopped one are not resumed here; the next resumeTimed()
// finds it done and resumes them.
void RoutineScheduler::stopAll(Component& owner) {
    auto routines = std::move(owner.routines_);
    owner.routines_.clear();
    for (auto& state : routines) {
        if (state->done) continue;
        state->done = true;
        // A running frame is on the call stack and cannot be destroyed yet. It is only marked
        // done, and resume() destroys it once it suspends.
        if (!state->running) {
            state->handle.destroy();
            state->handle = nullptr;
        }
    }
    compact();
}

void RoutineScheduler::resumeTimed(const FrameClock& clock) {
    // routines started during this pass wait for the next one
    const auto snapshot = active_;
    for (const auto& s : snapshot) {
        if (s->done) continue;
        bool ready = false;
        switch (s->wait) {
        case WaitKind::Frame: ready = clock.frameCount() > s->waitFrame; break;
        case WaitKind::Seconds: ready = clock.frameCount() > s->waitFrame && clock.time() >= s->waitUntil; break;
        case WaitKind::Operation: ready = s->operation->isDone(); break;
        // Needed for routines ended by stopAll(), as finish() resumes the waiting ones itself.
        case WaitKind::Routine: ready = s->other->done; break;
        case WaitKind::None:
        case WaitKind::DrawnFrame: break;
        }
        if (ready) resume(s);
    }
    compact();
}

void RoutineScheduler::resumeDrawnFrame() {
    const auto snapshot = active_;
    // A routine that waits for the drawn frame again during its own turn is not visited twice,
    // because the copy lists it once.
    for (const auto& s : snapshot)
        if (!s->done && s->wait == WaitKind::DrawnFrame) resume(s);
    compact();
}

void RoutineScheduler::compact() {
    std::erase_if(active_, [](const auto& s) { return s->done; });
}

void RoutineScheduler::clear() {
    for (auto& s : active_) {
        if (s->handle && !s->running) s->handle.destroy();
        s->handle = nullptr;
        s->done = true;
    }
    active_.clear();
}

} // namespace ds
