#pragma once
// One finish control of the finish filter; the finish it stands for.
#include "options/BeslagMateriaal.h"
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class FinishChoice : public Component {
public:
    BeslagMateriaal finishMaterial = BeslagMateriaal::matChroom;
};

void registerFinishChoice(TypeRegistry& registry);

} // namespace ds
