/*
 * Runs what a tap on a UI element sets off. A pointer click passes the interactable check and
 * reaches click(), which goes through the scene's bindings and then the listeners added from code.
 * Bindings are called by operation name through the target's type information, and both kinds run
 * inside Engine::guarded.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void invokeBinding(const Binding& binding, const Component* context) {
    Component* target = binding.target.get();
    if (!target) {
        logWarning("UI: the target of the binding '" + binding.operation + "' is missing", context);
        return;
    }
    const TypeInfo* info = target->typeInfo();
    if (!info) {
        logError("UI: '" + target->typeName() + "' has no operations to bind", context);
        return;
    }
    Engine::guarded(target, binding.operation.c_str(), [&] {
        const std::string error = info->invoke(*target, binding.operation, binding.argument);
        if (!error.empty()) logError("UI: " + error, context);
    });
}

// Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
int Button::addListener(std::function<void()> listener) {
    listeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

void Button::click() {
    // copies: a listener may change the lists
    const std::vector<Binding> bindings = onClick;
    for (const Binding& b : bindings) invokeBinding(b, this);
    // Copied after the bindings have run, so a listener added by a binding joins this click. One
    // added by another listener waits for the next click, and one removed by a listener still runs
    // in this one.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) Engine::guarded(this, "a click listener", l.fn);
}

void Button::onPointerClick(const PointerEventData&) {
    if (interactable) click();
}

void registerButton(TypeRegistry& r) {
    r.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

} // namespace ds
