#pragma once
// On Android, the back key clicks the button on this object, as a tap would, once per press and
// whether or not the button is interactable. It takes the press (Input::useKey): one press, one step
// back, however long the key is held.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class BackButtonInvoker : public Component {
protected:
    void onUpdate() override;
};

void registerBackButtonInvoker(TypeRegistry& registry);

} // namespace ds
