#include "catalogue/EventManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace ds {
namespace {

// Subscribing, unsubscribing and triggering each cost the same however many handlers there are: a
// series switch re-subscribes every door tile.
struct HandlerList {
    std::vector<productChoice> entries; // in subscription order; an unsubscribed one is left empty
    // the entries of each bound target, in subscription order
    std::unordered_map<const Component*, std::vector<size_t>> byTarget;
    size_t sweepAt = kFirstSweep; // entries at which empty and dead ones are swept out
    static constexpr size_t kFirstSweep = 32;
};

struct Event {
    ChangeEvent event;
    const char* name;
    const char* message;
};

// In the order trigger compares the names; indexed by ChangeEvent.
constexpr std::array<Event, 5> kEvents{{
    {ChangeEvent::ProductChanged, "ProductChanged", "Product changed"},
    {ChangeEvent::SerieChanged, "SerieChanged", "Serie changed"},
    {ChangeEvent::ColorChanged, "ColorChanged", "Color changed"},
    {ChangeEvent::BeslagChanged, "BeslagChanged", "Beslag changed"},
    {ChangeEvent::AfwerkingChanged, "AfwerkingChanged", "Afwerking changed"},
}};

constexpr bool indexedByEvent() {
    for (size_t i = 0; i < kEvents.size(); ++i)
        if (static_cast<size_t>(kEvents[i].event) != i) return false;
    return true;
}
static_assert(indexedByEvent(), "kEvents rows must follow the ChangeEvent order");

using Lists = std::array<std::shared_ptr<HandlerList>, kEvents.size()>;

Lists emptyLists() {
    Lists all;
    for (auto& l : all) l = std::make_shared<HandlerList>();
    return all;
}

Lists& lists() {
    static Lists all = emptyLists();
    return all;
}

std::shared_ptr<HandlerList>& listOf(ChangeEvent event) { return lists()[static_cast<size_t>(event)]; }

// The event's list, ready to change. A trigger that is running holds the list it started with;
// only then is a new list made, so that trigger keeps its old one and the change is seen by later
// triggers only.
HandlerList& changeableList(ChangeEvent event) {
    std::shared_ptr<HandlerList>& list = listOf(event);
    if (list.use_count() > 1) list = std::make_shared<HandlerList>(*list);
    return *list;
}

} // namespace

bool productChoice::operator==(const productChoice& other) const {
    if (!bound_ || !other.bound_) return bound_ == other.bound_;
    const Holder& a = *bound_;
    const Holder& b = *other.bound_;
    // a destroyed target equals nothing, not even itself
    return a.kind == b.kind && a.identity == b.identity && a.target() && a.sameOperation(b);
}

void productChoice::operator()() const {
    if (bound_) bound_->call();
}

const Component* productChoice::target() const { return bound_ ? bound_->target() : nullptr; }

namespace {

// Drops empty entries and those of destroyed targets (a subscriber destroyed without unsubscribing
// must not keep the event "subscribed"). Run when the list has doubled since the last sweep, so the
// list stays bounded at a constant cost per subscription.
void sweep(HandlerList& list) {
    std::erase_if(list.entries, [](const productChoice& h) { return h.target() == nullptr; });
    list.byTarget.clear();
    for (size_t i = 0; i < list.entries.size(); ++i) list.byTarget[list.entries[i].boundTo()].push_back(i);
    list.sweepAt = std::max(HandlerList::kFirstSweep, 2 * list.entries.size());
}

} // namespace

void EventManager::subscribe(ChangeEvent event, const productChoice& handler) {
    if (!handler) return;
    HandlerList& list = changeableList(event);
    if (list.entries.size() >= list.sweepAt) sweep(list);
    list.byTarget[handler.boundTo()].push_back(list.entries.size());
    list.entries.push_back(handler);
}

void EventManager::unsubscribe(ChangeEvent event, const productChoice& handler) {
    if (!handler) return;
    HandlerList& list = changeableList(event);
    const auto found = list.byTarget.find(handler.boundTo());
    if (found == list.byTarget.end()) return;
    std::vector<size_t>& indexes = found->second;
    for (size_t k = indexes.size(); k-- > 0;) {
        productChoice& entry = list.entries[indexes[k]];
        if (!(entry == handler)) continue;
        entry = productChoice();
        indexes.erase(indexes.begin() + static_cast<std::ptrdiff_t>(k));
        if (indexes.empty()) list.byTarget.erase(found);
        return;
    }
}

void EventManager::resetAll() { lists() = emptyLists(); }

void EventManager::trigger(std::string_view eventName) {
    const auto row = std::find_if(kEvents.begin(), kEvents.end(), [&](const Event& e) { return eventName == e.name; });
    if (row == kEvents.end()) {
        logError("event not recognized: " + std::string(eventName));
        return;
    }
    // the list as it is now; handlers that (un)subscribe change only later triggers
    const std::shared_ptr<const HandlerList> handlers = listOf(row->event);
    if (std::none_of(handlers->entries.begin(), handlers->entries.end(), [](const productChoice& h) { return h.target(); })) return;
    for (const productChoice& handler : handlers->entries) {
        if (!handler) continue;
        // a failing handler is logged against its target and the others still run
        Engine::guarded(handler.target(), row->name, [&] { handler(); });
    }
    logInfo(row->message);
}

void registerEventManager(TypeRegistry& r) { r.add<EventManager>("EventManager"); }

} // namespace ds
