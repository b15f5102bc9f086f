#pragma once
// A tappable element. A click runs the scene's bindings, then the listeners added from code, each in
// the order given; a failing listener is logged and the others still run.
#include "platform/core/Component.h"
#include "platform/events/PointerEvents.h"
#include "platform/reflection/Binding.h"

#include <functional>
#include <vector>

namespace ds {

class TypeRegistry;

class Button : public Component, public PointerClickHandler {
public:
    bool interactable = true; // a tap on a button that is not interactable does nothing
    std::vector<Binding> onClick;

    int addListener(std::function<void()> listener); // returns an id for removeListener
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }

    // Runs every click listener, whether or not the button is interactable (as the back key does).
    void click();
    void onPointerClick(const PointerEventData& event) override;

private:
    struct Listener { int id; std::function<void()> fn; };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

// Calls the binding's operation on its target with its argument, logging what goes wrong.
void invokeBinding(const Binding& binding, const Component* context);

void registerButton(TypeRegistry& r);

} // namespace ds
