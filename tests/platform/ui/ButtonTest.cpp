/*
 * Clicks a button that has both scene bindings, which name an operation on a target component, and
 * listeners added from code. The handlers append to a shared list of calls, so order and omissions
 * can be compared in one go. Failing handlers are checked through the log, since a click must
 * carry on past them.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace ds {
namespace {

// Shared by the listeners and ClickTarget, and emptied by the fixture's constructor so that a test
// sees only its own calls.
std::vector<std::string> g_calls;

class ClickTarget : public Component {
public:
    void open(std::string page) { g_calls.push_back("open " + page); }
    void fail() { throw std::runtime_error("broken handler"); }
};

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        // Bindings hold the operation as a string, so the names must be registered before a click
        // can find them.
        TypeRegistry::global().add<ClickTarget>("ButtonTestTarget").operation("open", &ClickTarget::open).operation("fail", &ClickTarget::fail);
        GameObject* go = engine.scene().createObject("button");
        button = go->addComponent<Button>();
        target = engine.scene().createObject("panels")->addComponent<ClickTarget>();
        g_calls.clear();
    }
    Engine engine;
    Button* button = nullptr;
    ClickTarget* target = nullptr;
};

TEST_F(ButtonTest, ClickRunsSceneBindingsThenCodeListenersInOrder) {
    button->addListener([] { g_calls.push_back("code 1"); });
    // Added after "code 1" but runs before it: bindings go first as a group, then listeners in the
    // order they were added.
    button->onClick.push_back({target, "open", Value("info")});
    const int second = button->addListener([] { g_calls.push_back("code 2"); });
    button->onClick.push_back({target, "open", Value("help")});
    button->click();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"open info", "open help", "code 1", "code 2"}));

    g_calls.clear();
    button->removeListener(second);
    button->interactable = false;
    button->click();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"open info", "open help", "code 1"})) << "click() ignores interactable";

    g_calls.clear();
    // The pointer path respects interactable, unlike the direct click() above.
    button->onPointerClick({});
    EXPECT_TRUE(g_calls.empty()) << "a tap on a button that is not interactable does nothing";
}

TEST_F(ButtonTest, FaultyListenersAreLoggedAndTheRestStillRun) {
    LogCapture log;
    GameObject* gone = engine.scene().createObject("gone");
    // Only the last binding gets through. The others throw, name no operation, lose their target
    // below, or pass the number 3 where open takes a string.
    button->onClick = {
        {target, "fail", Value()},
        {target, "noSuchOperation", Value()},
        {gone->addComponent<ClickTarget>(), "open", Value("x")},
        {target, "open", Value(3)},
        {target, "open", Value("last")},
    };
    destroy(gone);
    // Destruction and one step come before the click, so the third binding then points to a
    // destroyed target.
    engine.step();
    button->addListener([] { throw std::runtime_error("listener broke"); });
    button->addListener([] { g_calls.push_back("after"); });
    button->click();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"open last", "after"}));
    EXPECT_EQ(log.count(LogLevel::Error), 4u) << "throwing binding, unknown operation, wrong argument, throwing listener";
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "destroyed target";
}

} // namespace
} // namespace ds
