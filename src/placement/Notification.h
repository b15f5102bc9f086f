#pragma once
// A process-wide list of handlers, each bound to a target component and one of its operations.
// Raising calls every handler in the order added, synchronously; a handler whose target is gone
// is skipped and dropped.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <functional>
#include <utility>
#include <vector>

namespace ds {

template <class... Args> class Notification {
public:
    template <class T> void add(T* target, void (T::*operation)(Args...)) {
        handlers_.push_back({Ref<Component>(target), [target, operation](Args... args) { (target->*operation)(args...); }});
    }

    void raise(Args... args) {
        std::erase_if(handlers_, [](const Handler& h) { return !h.target; });
        const std::vector<Handler> handlers = handlers_; // a handler may add others
        for (const Handler& h : handlers)
            if (Component* target = h.target.get())
                Engine::guarded(target, "notification handler", [&] { h.call(args...); });
    }

    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); } // for test fixtures

private:
    struct Handler {
        Ref<Component> target;
        std::function<void(Args...)> call;
    };
    std::vector<Handler> handlers_;
};

} // namespace ds
