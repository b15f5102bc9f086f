#pragma once
// A mark that shows while one of its objects is active, however that came about (a tap, a back
// press, an opened code, a restored choice): the navigation bar's indicator of the destination on
// show, the current series among the series buttons. It is the mark's only owner.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ds {

class GameObject;
class TypeRegistry;

class ActiveMark : public Component {
public:
    std::vector<Ref<GameObject>> objects; // the sheets a destination stands for, a series, ...
    Ref<GameObject> mark;                 // shown while one of them is active

    bool isCurrent() const; // one of the objects is active in the scene

protected:
    void onLateUpdate() override;
};

void registerActiveMark(TypeRegistry& r);

} // namespace ds
