/*
 * Checks when coroutine routines run: which frame each kind of wait resumes in, and what ends a
 * routine early. Runner's routines note their progress as "what@frame", so an expected list fixes
 * both the order and the frame number. The engine starts at frame 0 and each step() adds one,
 * which makes "@0" a mark set before the first step.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

// An operation that finishes when the test sets done by hand.
struct Flag : AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
};

// Records the frame at each step of its routines.
class Runner : public Component {
public:
    std::vector<std::string> steps;
    long long frame() const { return Engine::current().clock().frameCount(); }
    void mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(frame())); }

    // With a count of 0 the loop never waits, so begin and end would fall in the same frame.
    Routine frames(int count) {
        mark("begin");
        for (int i = 0; i < count; ++i) co_await nextFrame();
        mark("end");
    }
    Routine seconds(float s) {
        mark("begin");
        co_await waitSeconds(s);
        mark("end");
    }
    // Both pointers are used after the wait, so what they point to must outlive the routine.
    Routine drawn(bool* renderedBefore, const bool* rendered) {
        co_await drawnFrame();
        *renderedBefore = *rendered;
        mark("drawn");
    }
    // The coroutine keeps only a reference to the flag, so the flag must live until the wait is
    // over.
    Routine operation(const Flag& flag) {
        co_await flag;
        mark("operation");
    }
    Routine child() {
        mark("child");
        co_await nextFrame();
        mark("child-end");
    }
    Routine parent() {
        mark("parent");
        co_await child();
        mark("parent-end");
    }
    Routine waitFor(RoutineHandle other) {
        co_await other;
        mark("other-ended");
    }
    Routine throwing() {
        co_await nextFrame();
        throw std::runtime_error("routine failed");
    }
};

class Routines : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in the order they are declared, so engine must stay above go, and go
    // above runner.
    GameObject* go = engine.scene().createObject("Runner");
    Runner* runner = go->addComponent<Runner>();
    using Steps = std::vector<std::string>;
};

TEST_F(Routines, RunsSynchronouslyToTheFirstWaitThenOneStepPerFrame) {
    engine.step(); // frame 1
    runner->startRoutine(runner->frames(2));
    EXPECT_EQ(runner->steps, (Steps{"begin@1"}));
    engine.step();
    EXPECT_EQ(runner->steps, (Steps{"begin@1"}));
    engine.step();
    // Started during frame 1, the two waits resume in frames 2 and 3; the first resume only goes
    // round the loop and leaves no mark.
    EXPECT_EQ(runner->steps, (Steps{"begin@1", "end@3"}));
}

TEST_F(Routines, WaitSecondsUsesTheFrameClock) {
    engine.clock().setFixedStep(0.1f);
    engine.step();
    RoutineHandle h = runner->startRoutine(runner->seconds(0.25f));
    // The wait starts at time 0.1 and is due at 0.35. Frames 2 and 3 reach 0.2 and 0.3, and frame
    // 4 at 0.4 is the first past it. Five steps run up to frame 6, so a late resume would show as
    // a wrong number.
    for (int i = 0; i < 5; ++i) engine.step();
    EXPECT_TRUE(h.done());
    ASSERT_EQ(runner->steps.size(), 2u);
    EXPECT_EQ(runner->steps[1], "end@4") << "0.25 s after time 0.1 is reached at 0.4";
}

TEST_F(Routines, DrawnFrameResumesAfterRender) {
    bool rendered = false, renderedBefore = false;
    engine.addHook(FramePhase::Render, [&] { rendered = true; });
    // Clears the flag in the input phase, so a true value on resuming comes from this frame's
    // render.
    engine.addHook(FramePhase::Input, [&] { rendered = false; });
    runner->startRoutine(runner->drawn(&renderedBefore, &rendered));
    engine.step();
    EXPECT_EQ(runner->steps, (Steps{"drawn@1"}));
    EXPECT_TRUE(renderedBefore);
}

TEST_F(Routines, OperationWaitEndsOnTheFrameAfterCompletion) {
    Flag flag;
    runner->startRoutine(runner->operation(flag));
    engine.step();
    engine.step();
    EXPECT_TRUE(runner->steps.empty());
    flag.done = true;
    engine.step();
    EXPECT_EQ(runner->steps, (Steps{"operation@3"}));
}

TEST_F(Routines, NestedRoutineAndWaitingForAnother) {
    RoutineHandle parent = runner->startRoutine(runner->parent());
    runner->startRoutine(runner->waitFor(parent));
    // Starting the parent also runs the child up to its first wait, all before any frame.
    EXPECT_EQ(runner->steps, (Steps{"parent@0", "child@0"}));
    engine.step();
    engine.step();
    EXPECT_TRUE(parent.done());
    ASSERT_GE(runner->steps.size(), 5u);
    EXPECT_EQ(runner->steps[2], "child-end@1");
    // The parent goes on in the same frame in which its child ends.
    EXPECT_EQ(runner->steps[3], "parent-end@1");
    // Compares only the 11 letters of the text, leaving open the frame in which the waiting
    // routine resumes.
    EXPECT_EQ(runner->steps[4].substr(0, 11), "other-ended");
}

TEST_F(Routines, StopWhenTheObjectBecomesInactiveOrIsDestroyed) {
    RoutineHandle a = runner->startRoutine(runner->frames(3));
    go->setActive(false);
    // Deactivation ends the routine at once, without a step. The four steps below are more than
    // the three it still had to wait for.
    EXPECT_TRUE(a.done());
    go->setActive(true);
    for (int i = 0; i < 4; ++i) engine.step();
    EXPECT_EQ(runner->steps, (Steps{"begin@0"})) << "a stopped routine never resumes";

    RoutineHandle b = runner->startRoutine(runner->frames(3));
    destroy(go);
    // The destroy takes effect at the end of this step. After it, go and runner point to freed
    // objects, so only the handle and the engine are used.
    engine.step();
    EXPECT_TRUE(b.done());
    EXPECT_EQ(engine.routines().activeCount(), 0u);
}

TEST_F(Routines, StopAllRoutinesOfAComponent) {
    runner->startRoutine(runner->frames(2));
    runner->startRoutine(runner->seconds(1));
    runner->stopAllRoutines();
    for (int i = 0; i < 80; ++i) engine.step();
    // Both routines had run to their first wait before the stop, hence two begins and no end.
    EXPECT_EQ(runner->steps, (Steps{"begin@0", "begin@0"}));
}

TEST_F(Routines, StartedInsideAPerFrameCall) {
    class Starter : public Runner {
    protected:
        void onUpdate() override {
            if (!started) startRoutine(frames(1));
            started = true;
        }
        bool started = false;
    };
    auto* starter = go->addComponent<Starter>();
    engine.step();
    engine.step();
    // A routine started during an update does not resume in that same frame: its single wait ends
    // in frame 2.
    EXPECT_EQ(starter->steps, (Steps{"begin@1", "end@2"}));
}

TEST_F(Routines, AnEscapingExceptionIsLoggedWithTheComponent) {
    LogCapture log;
    RoutineHandle h = runner->startRoutine(runner->throwing());
    // The throw comes after a wait, so it surfaces inside step(), which logs it and carries on;
    // the handle then counts as done.
    engine.step();
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(log.contains("E doorsight: [Runner] Uncaught exception in routine: routine failed"));
}

} // namespace
} // namespace ds
