/*
 * Checks how change events are dispatched: lookup by name, call order, repeated subscriptions,
 * changes made while an event runs, handlers that throw or whose target is destroyed, and the
 * helper that ties a subscription to a component being enabled. Handlers and a log sink write to
 * one journal, so a single comparison proves the order of calls and log lines together.
 * Subscriptions live in static state outside the fixture, which is why every test of the fixture
 * ends by resetting them.
 */
#include "catalogue/EventManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ds {
namespace {

// A subscriber that records its calls in a shared journal, next to the log lines.
class Listener : public Component {
public:
    std::string label;
    // Not owned. It must be set before the first trigger, because the handlers write through it
    // without a check; the fixture's listener() does this.
    std::vector<std::string>* journal = nullptr;
    std::function<void(Listener&)> during; // extra work inside the handler

    // The label is recorded before the extra work, so a handler that throws or changes
    // subscriptions still leaves its mark in the journal.
    void onChanged() {
        journal->push_back(label);
        if (during) during(*this);
    }
    // A second method on the same target, used to show that handler equality depends on the method
    // as well as the target.
    void onOther() { journal->push_back(label + ".other"); }
    // Builds a new value on every call. Unsubscribing with such a value works because handlers are
    // compared by content, not identity.
    productChoice handler() { return {this, &Listener::onChanged}; }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must be removed before the fixture and its journal are
        // gone.
        sink = addLogSink([this](const LogEntry& e) { journal.push_back("log:" + e.line()); });
    }
    void TearDown() override {
        // Without the reset, subscriptions to this test's listeners would carry over into the next
        // test.
        EventManager::resetAll();
        removeLogSink(sink);
    }
    // The listener sits on its own object, named after the label, so log lines that carry the
    // object name can be matched to it. The scene owns it; the returned pointer is valid until
    // that object is destroyed.
    Listener* listener(const std::string& label) {
        Listener* l = engine.scene().createObject(label)->addComponent<Listener>();
        l->label = label;
        l->journal = &journal;
        listeners.push_back(l);
        return l;
    }

    Engine engine;
    std::vector<std::string> journal;
    std::vector<Listener*> listeners;
    int sink = 0;
};

using Journal = std::vector<std::string>;

TEST_F(EventManagerTest, NamesAreMatchedExactlyAndUnknownOnesAreReported) {
    struct Case {
        std::string name;
        Journal expected;
    };
    // Case and trailing spaces count. A looser match would reach a subscriber: "productchanged"
    // would add "a" to the journal, and "SerieChanged " would add "a.other".
    const std::vector<Case> cases = {
        {"productchanged", {"log:E doorsight: event not recognized: productchanged"}},
        {"", {"log:E doorsight: event not recognized: "}},
        {"SerieChanged ", {"log:E doorsight: event not recognized: SerieChanged "}},
        {"ColorChanged", {}}, // a known event without subscribers is silent
        {"BeslagChanged", {}},
        {"AfwerkingChanged", {}},
    };
    Listener* a = listener("a");
    EventManager::subscribe(ChangeEvent::ProductChanged, a->handler());
    EventManager::subscribe(ChangeEvent::SerieChanged, {a, &Listener::onOther});
    for (const Case& c : cases) {
        journal.clear();
        EventManager::trigger(c.name);
        EXPECT_EQ(journal, c.expected) << "trigger(\"" << c.name << "\")";
    }
    EventManager::unsubscribe(ChangeEvent::SerieChanged, {a, &Listener::onOther});
}

TEST_F(EventManagerTest, HandlersRunInSubscriptionOrderThenTheMessageIsLogged) {
    struct Case {
        std::string event;
        ChangeEvent subscribed;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"ProductChanged", ChangeEvent::ProductChanged, "Product changed"},
        {"SerieChanged", ChangeEvent::SerieChanged, "Serie changed"},
        {"ColorChanged", ChangeEvent::ColorChanged, "Color changed"},
    };
    Listener* a = listener("a");
    Listener* b = listener("b");
    for (const Case& c : cases) {
        // b goes first although a was created first and sorts first, so the expected order can
        // come from subscription order alone.
        EventManager::subscribe(c.subscribed, b->handler());
        EventManager::subscribe(c.subscribed, a->handler());
        journal.clear();
        EventManager::trigger(c.event);
        EXPECT_EQ(journal, (Journal{"b", "a", "log:I doorsight: " + c.message})) << c.event;
    }
}

TEST_F(EventManagerTest, EachSubscriptionIsOneCallAndUnsubscribingRemovesOne) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    EventManager::subscribe(ChangeEvent::SerieChanged, a->handler());
    EventManager::subscribe(ChangeEvent::SerieChanged, b->handler());
    EventManager::subscribe(ChangeEvent::SerieChanged, a->handler());
    const std::string message = "log:I doorsight: Serie changed";

    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", "a", message}));

    journal.clear();
    // The list is a, b, a at this point. Removing the last match leaves a, b; removing the first
    // would leave b, a, which the next comparison would catch.
    EventManager::unsubscribe(ChangeEvent::SerieChanged, a->handler()); // the last equal entry goes
    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", message}));

    journal.clear();
    // None of these three calls finds an equal entry: the first differs in method, the second is
    // empty and the third differs in target. The list must stay a, b.
    EventManager::unsubscribe(ChangeEvent::SerieChanged, {a, &Listener::onOther}); // same target, other operation
    EventManager::unsubscribe(ChangeEvent::SerieChanged, productChoice());          // no handler
    EventManager::unsubscribe(ChangeEvent::SerieChanged, listener("never")->handler());
    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", message})) << "nothing equal was subscribed";

    journal.clear();
    EventManager::unsubscribe(ChangeEvent::SerieChanged, a->handler());
    EventManager::unsubscribe(ChangeEvent::SerieChanged, b->handler());
    EventManager::trigger("SerieChanged");
    EXPECT_TRUE(journal.empty()) << "no subscribers left: no calls and no message";
}

TEST_F(EventManagerTest, SubscriptionChangesDuringATriggerApplyToLaterTriggers) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* late = listener("late");
    // a removes itself while the event runs. b must still be called, so the running trigger may
    // not skip an entry when the list shrinks.
    a->during = [](Listener& self) { EventManager::unsubscribe(ChangeEvent::ProductChanged, self.handler()); };
    // late is added during the first trigger and must wait for the next one, so the journals go
    // from a, b to b, late.
    b->during = [late](Listener&) { EventManager::subscribe(ChangeEvent::ProductChanged, late->handler()); };
    EventManager::subscribe(ChangeEvent::ProductChanged, a->handler());
    EventManager::subscribe(ChangeEvent::ProductChanged, b->handler());

    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", "log:I doorsight: Product changed"}));

    journal.clear();
    // Otherwise b would subscribe late a second time during the next trigger.
    b->during = nullptr;
    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"b", "late", "log:I doorsight: Product changed"}));
}

TEST_F(EventManagerTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    // The exception is caught around the single handler. The error line therefore stands between a
    // and b, names the object and the event, and the closing message still follows.
    a->during = [](Listener&) { throw std::runtime_error("boom"); };
    EventManager::subscribe(ChangeEvent::ProductChanged, a->handler());
    EventManager::subscribe(ChangeEvent::ProductChanged, b->handler());
    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"a", "log:E doorsight: [a] Uncaught exception in ProductChanged: boom", "b",
                                "log:I doorsight: Product changed"}));
}

TEST_F(EventManagerTest, DestroyedSubscriberIsNotCalled) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    EventManager::subscribe(ChangeEvent::ProductChanged, a->handler());
    EventManager::subscribe(ChangeEvent::ProductChanged, b->handler());
    // Taken while a is alive, to compare after its target is gone.
    const productChoice stale = a->handler();
    destroy(a->gameObject());
    // Destruction is carried out by the step, not by the destroy call, so the trigger must come
    // after it.
    engine.step();
    // The object behind this pointer no longer exists, so it is dropped from the list.
    std::erase(listeners, a);
    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"b", "log:I doorsight: Product changed"}));
    // Such a handler is not even equal to itself, so it cannot serve to find an entry when
    // unsubscribing.
    EXPECT_FALSE(stale == stale) << "a handler of a destroyed target equals nothing";

    journal.clear();
    // After b is removed, no live subscriber remains, and the event must be as silent as one
    // without subscriptions.
    EventManager::unsubscribe(ChangeEvent::ProductChanged, b->handler());
    EventManager::trigger("ProductChanged");
    EXPECT_TRUE(journal.empty()) << "a destroyed subscriber does not count as one";
}

// A view that listens with the one-line helper.
class Watcher : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    // Registering in the constructor puts the helper in place before the component is first
    // enabled, so that first enable is covered too.
    Watcher() { listenWhileEnabled(*this, ChangeEvent::SerieChanged, &Watcher::refresh); }
    void refresh() {
        // Enabling calls refresh at once, which can happen before a test has set the journal.
        if (journal) journal->push_back("refresh");
    }
};

TEST_F(EventManagerTest, ListeningWhileEnabledRefreshesOnEnableAndStopsOnDisable) {
    GameObject* object = engine.scene().createObject("view");
    // The object is switched off before the component is added, so the first enable happens under
    // the test's control, with the journal already set.
    object->setActive(false);
    Watcher* watcher = object->addComponent<Watcher>();
    watcher->journal = &journal;

    object->setActive(true);
    EXPECT_EQ(journal, (Journal{"refresh"})) << "enabling refreshes once, at once";
    journal.clear();
    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"refresh", "log:I doorsight: Serie changed"}));

    journal.clear();
    watcher->setEnabled(false);
    EventManager::trigger("SerieChanged");
    EXPECT_TRUE(journal.empty()) << "a disabled view is not called and the event has no subscriber left";

    // If disabling left its subscription behind, the trigger below would record "refresh" twice.
    watcher->setEnabled(true);
    watcher->setEnabled(false);
    watcher->setEnabled(true);
    journal.clear();
    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"refresh", "log:I doorsight: Serie changed"})) << "one subscription per enable, not more";
}

} // namespace
} // namespace ds
