#pragma once
// On Android, the back key clicks the button on this object, as a tap would, once per press and
// whether or not the button is interactable. It takes the press (Input::useKey): one press, one step
// back, however long the key is held. Of several enabled at once, the one enabled last acts: the
// screen opened last is the one on top.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class BackButtonInvoker : public Component {
public:
    ~BackButtonInvoker() override;

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
};

void registerBackButtonInvoker(TypeRegistry& registry);

} // namespace ds
