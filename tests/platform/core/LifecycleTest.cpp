/*
 * Pins down the order in which components receive their calls when a scene loads, objects are
 * switched on or off, objects are destroyed and frames run. Recorder components write
 * "label.event" strings into the shared g_calls list, and each test compares that list with the
 * exact sequence it expects. The fixture clears the list before a test, and take() empties it
 * between steps, so an expectation covers just what happened since the last take().
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ds {
namespace {

using test::g_calls;
using test::Recorder;

// The label has to be set before addComponent, because on a live, active object that call already
// runs create and enable, which would otherwise be recorded without a label. The object takes
// ownership, and the returned pointer is a plain view of the component just handed over.
Recorder* addRecorder(GameObject& go, std::string label) {
    auto r = std::make_unique<Recorder>();
    r->label = std::move(label);
    return static_cast<Recorder*>(go.addComponent(std::move(r)));
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Hands out the recorded calls and leaves an empty list behind, so a bare take() also serves
    // to drop calls from the set-up.
    std::vector<std::string> take() { return std::exchange(g_calls, {}); }
    Engine engine;
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, SceneLoadCreatesParentsBeforeChildrenThenStartsBeforeFirstUpdate) {
    auto scene = std::make_unique<Scene>("Main");
    GameObject* parent = scene->createObject("Parent");
    GameObject* child = scene->createObject("Child", &parent->transform());
    addRecorder(*parent, "a");
    addRecorder(*parent, "b");
    addRecorder(*child, "c");
    EXPECT_TRUE(take().empty()) << "nothing runs before the scene is live";
    engine.setScene(std::move(scene));
    // Create and enable run as a pair for one component before the next one is touched, so a is
    // already enabled when b is created.
    EXPECT_EQ(take(), (Calls{"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"}));
    engine.step();
    // Each phase passes over all components before the next phase begins: every start comes first,
    // then the updates, then the late updates.
    EXPECT_EQ(take(), (Calls{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update", "a.late", "b.late",
                             "c.late"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    GameObject* parent = engine.scene().createObject("Parent");
    parent->setActive(false);
    GameObject* child = engine.scene().createObject("Child", &parent->transform());
    addRecorder(*child, "c");
    EXPECT_TRUE(take().empty());
    // The child's own flag was never cleared; it is inactive because its parent is.
    EXPECT_FALSE(child->activeInScene());
    parent->setActive(true);
    EXPECT_EQ(take(), (Calls{"c.create", "c.enable"}));
    parent->setActive(false);
    EXPECT_EQ(take(), (Calls{"c.disable"}));
    parent->setActive(true);
    EXPECT_EQ(take(), (Calls{"c.enable"})) << "created once";
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabled) {
    GameObject* go = engine.scene().createObject("Go");
    // Switched off first so that the component can be disabled before its create runs. On an
    // active object, addRecorder would have recorded create and enable straight away.
    go->setActive(false);
    Recorder* r = addRecorder(*go, "r");
    r->setEnabled(false);
    go->setActive(true);
    EXPECT_EQ(take(), (Calls{"r.create"}));
    engine.step();
    EXPECT_TRUE(take().empty()) << "a disabled component gets no per-frame calls";
    r->setEnabled(true);
    EXPECT_EQ(take(), (Calls{"r.enable"}));
    engine.step();
    // Start was not used up by the earlier frame spent disabled; it waits for the first frame in
    // which the component is enabled.
    EXPECT_EQ(take(), (Calls{"r.start", "r.update", "r.late"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = engine.scene().createObject("Parent");
    GameObject* child = engine.scene().createObject("Child", &parent->transform());
    addRecorder(*parent, "p");
    addRecorder(*child, "c");
    engine.step();
    // Drops the create, enable, start and first-frame calls, so that the list below begins with
    // the destroy.
    take();
    Ref<GameObject> parentRef = parent;
    Ref<Transform> childTransform = &child->transform();
    destroy(parent);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(engine.scene().findObject("Child"), child) << "still there during the frame";
    EXPECT_TRUE(parentRef);
    engine.step();
    // The doomed objects still get a full frame. After it, the whole tree is disabled, parent
    // first, and only then is the first destroy call made.
    EXPECT_EQ(take(), (Calls{"p.update", "c.update", "p.late", "c.late", "p.disable", "c.disable", "p.destroy",
                             "c.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(engine.scene().findObject("Child"), nullptr);
    // Destroying the parent took the child with it, and this scene held nothing else.
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

// What follows a frame (the AR camera following the phone) must see a scene loaded in it, or the
// new scene's first picture is drawn from where its camera was placed.
TEST_F(Lifecycle, EndOfFrameHooksRunAfterTheDestroysAndTheSceneLoad) {
    GameObject* old = engine.scene().createObject("Old");
    addRecorder(*old, "old");
    engine.step();
    take();
    destroy(old);
    auto next = std::make_unique<Scene>();
    // The next scene is not live yet, so this records nothing until the engine loads it at the end
    // of the frame.
    addRecorder(*next->createObject("New"), "new");
    engine.replaceSceneAtEndOfFrame(std::move(next));
    // Writes into the same list as the recorders, so its place among their calls shows when it
    // ran.
    const int hook = engine.addHook(FramePhase::EndOfFrame, [&] {
        const bool sawNew = engine.scene().findObject("New") != nullptr;
        g_calls.emplace_back(sawNew ? "hook sees the new scene" : "hook sees the old scene");
    });
    engine.step();
    engine.removeHook(hook);
    const Calls calls = take();
    ASSERT_FALSE(calls.empty());
    // The hook's entry must be the last one. That also puts it after old.destroy, which is why the
    // next check only asks whether that call is present.
    EXPECT_EQ(calls.back(), "hook sees the new scene");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "old.destroy"), calls.end());
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    protected:
        void onUpdate() override {
            // Without the done flag, every update would add one more recorder.
            if (!done) addRecorder(gameObject(), "late-comer");
            done = true;
        }
        bool done = false;
    };
    GameObject* go = engine.scene().createObject("Go");
    go->addComponent<Spawner>();
    engine.step();
    // Create and enable happen inside addComponent, in the middle of the frame, while start,
    // update and late wait for the next one.
    EXPECT_EQ(take(), (Calls{"late-comer.create", "late-comer.enable"}));
    engine.step();
    EXPECT_EQ(take(), (Calls{"late-comer.start", "late-comer.update", "late-comer.late"}));
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndTheNextComponentRuns) {
    class Thrower : public Component {
    protected:
        void onUpdate() override { throw std::runtime_error("boom"); }
    };
    GameObject* go = engine.scene().createObject("Faulty");
    go->addComponent<Thrower>();
    addRecorder(*go, "next");
    engine.step();
    // Captured from the second frame on, so the message found below shows that the component is
    // still updated after having thrown once.
    LogCapture log;
    engine.step();
    EXPECT_TRUE(log.contains("E doorsight: [Faulty] Uncaught exception in onUpdate: boom"));
    EXPECT_EQ(take(), (Calls{"next.create", "next.enable", "next.start", "next.update", "next.late", "next.update",
                             "next.late"}));
}

} // namespace
} // namespace ds
