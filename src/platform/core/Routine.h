#pragma once
// Resumable routines on C++20 coroutines. A component starts one with startRoutine(); it runs up to
// its first co_await, and the frame loop resumes it when its wait is over:
//   co_await nextFrame();  co_await waitSeconds(0.05f);  co_await drawnFrame();
//   co_await *download;    co_await otherHandle;          co_await childRoutine();
#include "platform/core/AsyncOperation.h"
#include "platform/core/Coroutine.h"

#include <exception>
#include <memory>
#include <type_traits>

namespace ds {

class Component;

struct NextFrame {};
struct WaitSeconds { float seconds = 0; };
struct DrawnFrame {};
inline NextFrame nextFrame() { return {}; }
inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
inline DrawnFrame drawnFrame() { return {}; } // resumes after this frame has been drawn

enum class WaitKind { None, Frame, Seconds, DrawnFrame, Operation, Routine };

struct RoutineState {
    Component* owner = nullptr;
    std::coroutine_handle<> handle;
    WaitKind wait = WaitKind::None;
    long long waitFrame = 0;       // frame in which the wait began
    double waitUntil = 0;          // clock time for Seconds
    const AsyncOperation* operation = nullptr;
    std::shared_ptr<RoutineState> other;
    bool running = false;
    bool done = false;
    std::exception_ptr error;
};

class Routine;

// Refers to a started routine; co_await it to wait until it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool done() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { state->error = std::current_exception(); }

        struct Wait {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Wait await_transform(NextFrame);
        Wait await_transform(WaitSeconds w);
        Wait await_transform(DrawnFrame);
        Wait await_transform(const AsyncOperation& op);
        Wait await_transform(const RoutineHandle& h);
        Wait await_transform(Routine&& child); // starts the child on the same component and waits for it
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

} // namespace ds
