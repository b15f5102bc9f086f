#pragma once
// Scrolled content starts at its top each time it is shown: local y returns to `resetYValue`.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class ScrollToTopOnEnable : public Component {
public:
    float resetYValue = 0;

protected:
    void onEnable() override;
};

void registerScrollToTopOnEnable(TypeRegistry& registry);

} // namespace ds
