#pragma once
// The sliding-system chooser: shows the chosen one of the six systems, hides the others and
// remembers the chosen one as the active system.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class SchuifSysteem;
class TypeRegistry;

class schuifsysteemManager : public Component {
public:
    Ref<GameObject> Rune; // each system object carries a SchuifSysteem; its name is the display name
    Ref<GameObject> Sable;
    Ref<GameObject> Tarn;
    Ref<GameObject> Wren;
    Ref<GameObject> Yarrow;
    Ref<GameObject> Cobalt;
    Ref<SchuifSysteem> activeSchuifSysteem; // the chosen system; none at start and after deactivateAll

    void deactivateAll(); // hides all six and clears the active system
    void runeSelected();
    void sableSelected();
    void tarnSelected();
    void wrenSelected();
    void yarrowSelected();
    void cobaltSelected();

protected:
    void onStart() override { deactivateAll(); }

private:
    void select(Ref<GameObject> schuifsysteemManager::*system);
};

void registerSchuifsysteemManager(TypeRegistry& registry);

} // namespace ds
