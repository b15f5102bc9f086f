/*
 * Polls at each late update whether one of the listed objects is active in the scene and switches
 * the mark to match.
 */
#include "shell/ActiveMark.h"

#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

bool ActiveMark::isCurrent() const {
    // Unset entries are skipped, and an empty list hides the mark.
    for (const Ref<GameObject>& object : objects)
        if (object && object->activeInScene()) return true;
    return false;
}

void ActiveMark::onLateUpdate() {
    if (!mark) return;
    const bool current = isCurrent();
    if (mark->activeSelf() != current) mark->setActive(current);
}

void registerActiveMark(TypeRegistry& r) {
    r.add<ActiveMark>("ActiveMark").field("objects", &ActiveMark::objects).field("mark", &ActiveMark::mark, Required);
}

} // namespace ds
