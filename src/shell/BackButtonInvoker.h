#pragma once
// On Android, the back key clicks the button on this object, as a tap would, once per press and
// whether or not the button is interactable.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class BackButtonInvoker : public Component {
protected:
    void onUpdate() override;
};

void registerBackButtonInvoker(TypeRegistry& registry);

} // namespace ds
