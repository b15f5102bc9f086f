#pragma once
// Writes "disabled" to the log each time its object is hidden.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class DebugOnEnable : public Component {
protected:
    void onDisable() override;
};

void registerDebugOnEnable(TypeRegistry& registry);

} // namespace ds
