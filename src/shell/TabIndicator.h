#pragma once
// The active indicator of a navigation bar destination: its mark shows while one of the
// destination's panels is the one showing, however it came to show (a tab, a back press, a code).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ds {

class GameObject;
class TypeRegistry;

class TabIndicator : public Component {
public:
    std::vector<Ref<GameObject>> panels; // the sheets this destination stands for
    Ref<GameObject> mark;                // shown while one of them is active

    bool isCurrent() const; // one of the panels is active in the scene

protected:
    void onLateUpdate() override;
};

void registerTabIndicator(TypeRegistry& r);

} // namespace ds
