#pragma once
// Marks the current choice among sibling buttons: a tap on this object's button shows its mark and
// hides the marks of the siblings that carry one.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class GameObject;
class TypeRegistry;

class ChoiceMark : public Component {
public:
    Ref<GameObject> mark; // shown while this is the current choice

    void choose();

    void onStart() override; // the object's button marks it when tapped
};

void registerChoiceMark(TypeRegistry& r);

} // namespace ds
