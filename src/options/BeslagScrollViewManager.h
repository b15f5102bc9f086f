#pragma once
// Sets the height of the hardware scroll content for the handle list and the sliding-hardware list.
#include "platform/ui/ScrollContentSizer.h"

namespace ds {

class TypeRegistry;

class BeslagScrollViewManager : public ScrollContentSizer {
public:
    void schuifGekozen(); // the sliding-hardware list
    void klinkGekozen();  // the handle list
};

void registerBeslagScrollViewManager(TypeRegistry& registry);

} // namespace ds
