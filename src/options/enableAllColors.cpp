/*
 * Reactivates hidden swatches, since one that switched itself off can't run its own check again.
 */
#include "options/enableAllColors.h"

#include "options/DoorColor.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void enableAllColors::onEnable() {
    // Activating a swatch can run its onEnable, so the loop walks a copy that stays valid if
    // kleuren changes.
    const std::vector<Ref<DoorColor>> swatches = kleuren;
    for (const Ref<DoorColor>& swatch : swatches)
        if (swatch) swatch->gameObject().setActive(true);
}

void registerEnableAllColors(TypeRegistry& r) {
    r.add<enableAllColors>("enableAllColors").field("kleuren", &enableAllColors::kleuren);
}

} // namespace ds
