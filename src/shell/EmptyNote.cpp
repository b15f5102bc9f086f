/*
 * Counts active items across the lists at each late update and shows the note when none is found.
 */
#include "shell/EmptyNote.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

bool EmptyNote::isEmpty() const {
    for (const Ref<Transform>& list : lists) {
        // The list must be active in the scene; after that an item's own flag is enough. With no
        // lists at all the note shows.
        if (!list || !list->gameObject().activeInScene()) continue;
        for (const Transform* item : list->children())
            if (item->gameObject().activeSelf()) return false;
    }
    return true;
}

void EmptyNote::onLateUpdate() {
    if (!note) return;
    const bool empty = isEmpty();
    if (note->activeSelf() != empty) note->setActive(empty);
}

void registerEmptyNote(TypeRegistry& r) {
    r.add<EmptyNote>("EmptyNote").field("lists", &EmptyNote::lists).field("note", &EmptyNote::note, Required);
}

} // namespace ds
