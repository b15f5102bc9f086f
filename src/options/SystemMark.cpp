/*
 * Keeps a row's mark object in step with the manager's active sliding system by comparing the two
 * on every late update.
 */
#include "options/SystemMark.h"

#include "options/SchuifSysteem.h"
#include "options/schuifsysteemManager.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void SystemMark::onLateUpdate() {
    if (!mark) return;
    // Both sides can be null: without the test on system, a row that has none would be marked
    // while no system is active.
    const bool current = systems && system && systems->activeSchuifSysteem.get() == system.get();
    if (mark->activeSelf() != current) mark->setActive(current);
}

void registerSystemMark(TypeRegistry& r) {
    r.add<SystemMark>("SystemMark")
        .field("systems", &SystemMark::systems, Required)
        .field("system", &SystemMark::system, Required)
        .field("mark", &SystemMark::mark, Required);
}

} // namespace ds
