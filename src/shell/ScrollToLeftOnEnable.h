#pragma once
// Scrolled content starts at its left end each time it is shown: local x returns to `resetXValue`.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class ScrollToLeftOnEnable : public Component {
public:
    float resetXValue = 0;

protected:
    void onEnable() override;
};

void registerScrollToLeftOnEnable(TypeRegistry& registry);

} // namespace ds
