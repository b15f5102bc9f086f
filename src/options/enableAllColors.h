#pragma once
// On the colour panel: each time it opens, every swatch is shown again and decides for itself
// whether it stays.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ds {

class DoorColor;
class TypeRegistry;

class enableAllColors : public Component {
public:
    std::vector<Ref<DoorColor>> kleuren;

protected:
    void onEnable() override;
};

void registerEnableAllColors(TypeRegistry& registry);

} // namespace ds
