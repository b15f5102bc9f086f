#pragma once
// The change hub: current-choice changes are announced by event name; views subscribe a handler
// while they are enabled. The handler lists are process-wide; a trigger always runs the list as
// it was when the trigger began (a change made meanwhile goes into a new list).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string_view>
#include <type_traits>

namespace ds {

class TypeRegistry;

// A no-argument callback bound to one target and one of its operations. Two handlers are equal
// when target and operation are the same; unsubscribing relies on that.
class productChoice {
public:
    productChoice() = default;
    template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
    productChoice(T* target, void (T::*operation)()) {
        if (target && operation) bound_ = std::make_shared<Bound<T>>(target, operation);
    }

    explicit operator bool() const { return bound_ != nullptr; }
    bool operator==(const productChoice& other) const;
    // Calls the operation; a target destroyed meanwhile is not called.
    void operator()() const;
    const Component* target() const; // none once the target is destroyed
    // The target as bound, also once destroyed: a key to find the handler by, never to call through.
    const Component* boundTo() const { return bound_ ? bound_->identity : nullptr; }

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual bool sameOperation(const Holder& other) const = 0; // other is of the same Bound type
        virtual void call() const = 0;
        virtual const Component* target() const = 0;
        const void* kind = nullptr;       // one per Bound type: compared before the operation
        const Component* identity = nullptr; // the target as bound, compared while it lives
    };
    template <class T> struct Bound final : Holder {
        static constexpr char kKind = 0;
        Bound(T* t, void (T::*op)()) : target_(t), op_(op) {
            kind = &kKind;
            identity = t;
        }
        bool sameOperation(const Holder& other) const override { return static_cast<const Bound&>(other).op_ == op_; }
        void call() const override {
            if (T* t = target_.get()) (t->*op_)();
        }
        const Component* target() const override { return target_.get(); }
        Ref<T> target_;
        void (T::*op_)();
    };
    std::shared_ptr<const Holder> bound_;
};

// The five events, in the order trigger compares their names.
enum class ChangeEvent { ProductChanged, SerieChanged, ColorChanged, BeslagChanged, AfwerkingChanged };

class EventManager : public Component {
public:
    // One subscribe/unsubscribe pair serves every event. Subscribing appends; unsubscribing removes
    // the last equal handler; a null handler changes nothing.
    static void subscribe(ChangeEvent event, const productChoice& handler);
    static void unsubscribe(ChangeEvent event, const productChoice& handler);

    // Runs the named event's handlers in subscription order, then logs the event's info message.
    // An unknown name logs an error; an event without handlers does nothing at all.
    static void trigger(std::string_view eventName);

    static void resetAll(); // empties every list; for test fixtures
};

// Subscribes `handler` to `event` each time `owner` is enabled, then calls it once so the view
// shows the current state at once; unsubscribes it each time `owner` is disabled. Call it once,
// from the constructor.
template <class T> void listenWhileEnabled(T& owner, ChangeEvent event, void (T::*handler)()) {
    // one handler for every subscription: enabling and disabling make none
    const productChoice choice(&owner, handler);
    owner.whileEnabled(
        [choice, event] {
            EventManager::subscribe(event, choice);
            choice();
        },
        [choice, event] { EventManager::unsubscribe(event, choice); });
}

void registerEventManager(TypeRegistry& registry);

} // namespace ds
