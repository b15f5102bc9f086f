#pragma once
// A button resets scrolled content to its top: the object's local y returns to `resetYValue`.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class ScrollToTop : public Component {
public:
    float resetYValue = 0;

    void scrollToTop();
};

void registerScrollToTop(TypeRegistry& registry);

} // namespace ds
