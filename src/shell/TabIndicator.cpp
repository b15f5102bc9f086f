/*
 * Compares the destination's panels with its mark once per late update and switches the mark when
 * they disagree.
 */
#include "shell/TabIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

bool TabIndicator::isCurrent() const {
    // Unset references are skipped, and an empty list gives false, which hides the mark.
    for (const Ref<GameObject>& panel : panels)
        if (panel && panel->activeInScene()) return true;
    return false;
}

void TabIndicator::onLateUpdate() {
    if (!mark) return;
    const bool current = isCurrent();
    if (mark->activeSelf() != current) mark->setActive(current);
}

void registerTabIndicator(TypeRegistry& r) {
    r.add<TabIndicator>("TabIndicator").field("panels", &TabIndicator::panels).field("mark", &TabIndicator::mark, Required);
}

} // namespace ds
