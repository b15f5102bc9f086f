#include "catalogue/EventManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ds {
namespace {

using HandlerList = std::vector<productChoice>;

struct Event {
    const char* name;
    const char* message;
};

// In the order trigger compares the names.
constexpr std::array<Event, 5> kEvents{{
    {"ProductChanged", "Product changed"},
    {"SerieChanged", "Serie changed"},
    {"ColorChanged", "Color changed"},
    {"BeslagChanged", "Beslag changed"},
    {"AfwerkingChanged", "Afwerking changed"},
}};

enum EventIndex { kProduct, kSerie, kColor, kBeslag, kAfwerking };

std::array<std::shared_ptr<const HandlerList>, kEvents.size()>& lists() {
    static std::array<std::shared_ptr<const HandlerList>, kEvents.size()> all = [] {
        std::array<std::shared_ptr<const HandlerList>, kEvents.size()> a;
        for (auto& l : a) l = std::make_shared<const HandlerList>();
        return a;
    }();
    return all;
}

// A copy of the list without handlers whose target is gone (a subscriber destroyed without
// unsubscribing must not keep the event "subscribed").
std::shared_ptr<HandlerList> liveCopy(EventIndex event) {
    auto copy = std::make_shared<HandlerList>(*lists()[event]);
    std::erase_if(*copy, [](const productChoice& h) { return h.target() == nullptr; });
    return copy;
}

void subscribe(EventIndex event, const productChoice& handler) {
    if (!handler) return;
    auto next = liveCopy(event);
    next->push_back(handler);
    lists()[event] = std::move(next);
}

void unsubscribe(EventIndex event, const productChoice& handler) {
    if (!handler) return;
    auto next = liveCopy(event);
    for (size_t i = next->size(); i-- > 0;) {
        if (!((*next)[i] == handler)) continue;
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        lists()[event] = std::move(next);
        return;
    }
}

} // namespace

bool productChoice::operator==(const productChoice& other) const {
    if (!bound_ || !other.bound_) return bound_ == other.bound_;
    return bound_->equals(*other.bound_);
}

void productChoice::operator()() const {
    if (bound_) bound_->call();
}

const Component* productChoice::target() const { return bound_ ? bound_->target() : nullptr; }

void EventManager::subscribeProductChanged(const productChoice& h) { subscribe(kProduct, h); }
void EventManager::unsubscribeProductChanged(const productChoice& h) { unsubscribe(kProduct, h); }
void EventManager::subscribeSerieChanged(const productChoice& h) { subscribe(kSerie, h); }
void EventManager::unsubscribeSerieChanged(const productChoice& h) { unsubscribe(kSerie, h); }
void EventManager::subscribeColorChanged(const productChoice& h) { subscribe(kColor, h); }
void EventManager::unsubscribeColorChanged(const productChoice& h) { unsubscribe(kColor, h); }
void EventManager::subscribeBeslagChanged(const productChoice& h) { subscribe(kBeslag, h); }
void EventManager::unsubscribeBeslagChanged(const productChoice& h) { unsubscribe(kBeslag, h); }
void EventManager::subscribeAfwerkingChanged(const productChoice& h) { subscribe(kAfwerking, h); }
void EventManager::unsubscribeAfwerkingChanged(const productChoice& h) { unsubscribe(kAfwerking, h); }

void EventManager::trigger(std::string_view eventName) {
    size_t event = kEvents.size();
    for (size_t i = 0; i < kEvents.size() && event == kEvents.size(); ++i)
        if (eventName == kEvents[i].name) event = i;
    if (event == kEvents.size()) {
        logError("event not recognized: " + std::string(eventName));
        return;
    }
    // the list as it is now; handlers that (un)subscribe change only later triggers
    const std::shared_ptr<const HandlerList> handlers = lists()[event];
    if (std::none_of(handlers->begin(), handlers->end(), [](const productChoice& h) { return h.target(); })) return;
    for (const productChoice& handler : *handlers) {
        // a failing handler is logged against its target and the others still run
        Engine::guarded(handler.target(), kEvents[event].name, [&] { handler(); });
    }
    logInfo(kEvents[event].message);
}

void registerEventManager(TypeRegistry& r) { r.add<EventManager>("EventManager"); }

} // namespace ds
