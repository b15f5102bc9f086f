#pragma once
// Each time its object is shown, clicks the button on the same object, as a tap would: a bar of
// choices opens with its default choice made (the listeners the button has by then run).
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class ClickOnEnable : public Component {
protected:
    void onEnable() override;
};

void registerClickOnEnable(TypeRegistry& registry);

} // namespace ds
