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
    std::vector<std::string>* journal = nullptr;
    std::function<void(Listener&)> during; // extra work inside the handler

    void onChanged() {
        journal->push_back(label);
        if (during) during(*this);
    }
    void onOther() { journal->push_back(label + ".other"); }
    productChoice handler() { return {this, &Listener::onChanged}; }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = addLogSink([this](const LogEntry& e) { journal.push_back("log:" + e.line()); });
    }
    void TearDown() override {
        for (Listener* l : listeners) {
            for (int i = 0; i < 4; ++i) {
                EventManager::unsubscribeProductChanged(l->handler());
                EventManager::unsubscribeSerieChanged(l->handler());
                EventManager::unsubscribeColorChanged(l->handler());
            }
        }
        removeLogSink(sink);
    }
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
    const std::vector<Case> cases = {
        {"productchanged", {"log:E doorsight: event not recognized: productchanged"}},
        {"", {"log:E doorsight: event not recognized: "}},
        {"SerieChanged ", {"log:E doorsight: event not recognized: SerieChanged "}},
        {"ColorChanged", {}}, // a known event without subscribers is silent
        {"BeslagChanged", {}},
        {"AfwerkingChanged", {}},
    };
    Listener* a = listener("a");
    EventManager::subscribeProductChanged(a->handler());
    EventManager::subscribeSerieChanged({a, &Listener::onOther});
    for (const Case& c : cases) {
        journal.clear();
        EventManager::trigger(c.name);
        EXPECT_EQ(journal, c.expected) << "trigger(\"" << c.name << "\")";
    }
    EventManager::unsubscribeSerieChanged({a, &Listener::onOther});
}

TEST_F(EventManagerTest, HandlersRunInSubscriptionOrderThenTheMessageIsLogged) {
    struct Case {
        std::string event;
        void (*subscribe)(const productChoice&);
        std::string message;
    };
    const std::vector<Case> cases = {
        {"ProductChanged", &EventManager::subscribeProductChanged, "Product changed"},
        {"SerieChanged", &EventManager::subscribeSerieChanged, "Serie changed"},
        {"ColorChanged", &EventManager::subscribeColorChanged, "Color changed"},
    };
    Listener* a = listener("a");
    Listener* b = listener("b");
    for (const Case& c : cases) {
        c.subscribe(b->handler());
        c.subscribe(a->handler());
        journal.clear();
        EventManager::trigger(c.event);
        EXPECT_EQ(journal, (Journal{"b", "a", "log:I doorsight: " + c.message})) << c.event;
    }
}

TEST_F(EventManagerTest, EachSubscriptionIsOneCallAndUnsubscribingRemovesOne) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    EventManager::subscribeSerieChanged(a->handler());
    EventManager::subscribeSerieChanged(b->handler());
    EventManager::subscribeSerieChanged(a->handler());
    const std::string message = "log:I doorsight: Serie changed";

    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", "a", message}));

    journal.clear();
    EventManager::unsubscribeSerieChanged(a->handler()); // the last equal entry goes
    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", message}));

    journal.clear();
    EventManager::unsubscribeSerieChanged({a, &Listener::onOther}); // same target, other operation
    EventManager::unsubscribeSerieChanged(productChoice());          // no handler
    EventManager::unsubscribeSerieChanged(listener("never")->handler());
    EventManager::trigger("SerieChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", message})) << "nothing equal was subscribed";

    journal.clear();
    EventManager::unsubscribeSerieChanged(a->handler());
    EventManager::unsubscribeSerieChanged(b->handler());
    EventManager::trigger("SerieChanged");
    EXPECT_TRUE(journal.empty()) << "no subscribers left: no calls and no message";
}

TEST_F(EventManagerTest, SubscriptionChangesDuringATriggerApplyToLaterTriggers) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* late = listener("late");
    a->during = [](Listener& self) { EventManager::unsubscribeProductChanged(self.handler()); };
    b->during = [late](Listener&) { EventManager::subscribeProductChanged(late->handler()); };
    EventManager::subscribeProductChanged(a->handler());
    EventManager::subscribeProductChanged(b->handler());

    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"a", "b", "log:I doorsight: Product changed"}));

    journal.clear();
    b->during = nullptr;
    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"b", "late", "log:I doorsight: Product changed"}));
}

TEST_F(EventManagerTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    a->during = [](Listener&) { throw std::runtime_error("boom"); };
    EventManager::subscribeProductChanged(a->handler());
    EventManager::subscribeProductChanged(b->handler());
    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"a", "log:E doorsight: [a] Uncaught exception in ProductChanged: boom", "b",
                                "log:I doorsight: Product changed"}));
}

TEST_F(EventManagerTest, DestroyedSubscriberIsNotCalled) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    EventManager::subscribeProductChanged(a->handler());
    EventManager::subscribeProductChanged(b->handler());
    const productChoice stale = a->handler();
    destroy(a->gameObject());
    engine.step();
    std::erase(listeners, a);
    EventManager::trigger("ProductChanged");
    EXPECT_EQ(journal, (Journal{"b", "log:I doorsight: Product changed"}));
    EXPECT_FALSE(stale == stale) << "a handler of a destroyed target equals nothing";

    journal.clear();
    EventManager::unsubscribeProductChanged(b->handler());
    EventManager::trigger("ProductChanged");
    EXPECT_TRUE(journal.empty()) << "a destroyed subscriber does not count as one";
}

} // namespace
} // namespace ds
