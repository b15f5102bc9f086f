#pragma once
// Resets the fallback tool controller each time the panel carrying it is shown.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class LSARController;
class TypeRegistry;

class resetTransformOnEnable : public Component {
public:
    Ref<LSARController> lsarController;

protected:
    void onEnable() override;
};

void registerresetTransformOnEnable(TypeRegistry& registry);

} // namespace ds
