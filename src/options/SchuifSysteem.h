#pragma once
// One sliding system: the component on each of the six system objects.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class SchuifSysteem : public Component {
public:
    bool isVesperCompatible = false;
    bool isRVS = false; // stainless steel: only hardware finished in roestVastStaal fits
};

void registerSchuifSysteem(TypeRegistry& registry);

} // namespace ds
