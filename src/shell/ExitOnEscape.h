#pragma once
// Quits the app while the back key (escape) is held.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class ExitOnEscape : public Component {
protected:
    void onUpdate() override;
};

void registerExitOnEscape(TypeRegistry& registry);

} // namespace ds
