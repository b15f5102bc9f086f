#pragma once
// Marks the sliding system the door has now on its row of the systems sheet, however it came to be
// chosen (a tap, a restored or opened configuration).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class GameObject;
class SchuifSysteem;
class TypeRegistry;
class schuifsysteemManager;

class SystemMark : public Component {
public:
    Ref<schuifsysteemManager> systems;
    Ref<SchuifSysteem> system; // the row's
    Ref<GameObject> mark;      // shown while it is the active system

protected:
    void onLateUpdate() override;
};

void registerSystemMark(TypeRegistry& r);

} // namespace ds
