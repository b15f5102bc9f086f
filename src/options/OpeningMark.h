#pragma once
// Marks the way the door opens now on its choice in the options sheet: the turning direction of a
// door that turns, or the sliding choice of a door that slides. It follows the options however they
// came to be (a tap, a restored or opened configuration, a series that cannot slide).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class GameObject;
class TypeRegistry;
class optieKeuzeManager;

class OpeningMark : public Component {
public:
    Ref<optieKeuzeManager> options;
    std::string draairichting; // "links" or "rechts"; empty: this is the sliding choice
    Ref<GameObject> mark;      // shown while the door opens this way

    bool isCurrent() const;

protected:
    void onLateUpdate() override;
};

void registerOpeningMark(TypeRegistry& r);

} // namespace ds
