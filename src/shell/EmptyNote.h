#pragma once
// The note a list shows when it is empty, saying why: it shows while none of its lists that are
// on screen has an item (an active child) to show, and goes as soon as one has.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ds {

class GameObject;
class Transform;
class TypeRegistry;

class EmptyNote : public Component {
public:
    std::vector<Ref<Transform>> lists; // the item containers; an inactive one counts as empty
    Ref<GameObject> note;              // shown while they are all empty

    bool isEmpty() const;

protected:
    void onLateUpdate() override;
};

void registerEmptyNote(TypeRegistry& r);

} // namespace ds
