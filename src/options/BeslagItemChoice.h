#pragma once
// One hardware tile of the hardware list. The registry that builds it sets its item; tapping it
// makes the item current on the door.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class Beslag;
class BeslagManager;
class Transform;
class TypeRegistry;

class BeslagItemChoice : public Component {
public:
    Ref<BeslagManager> beslagManager; // found in the scene on creation, then set by the builder
    Ref<Transform> exampleRendererParent;
    Ref<Beslag> beslag;

    void activate(); // the tile's item becomes current and shown, fitting or not
    static BeslagManager* findManager();

protected:
    void onCreate() override;
};

void registerBeslagItemChoice(TypeRegistry& registry);

} // namespace ds
