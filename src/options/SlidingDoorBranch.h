#pragma once
// Goes on one of two ways depending on the opening type: the bindings for a sliding door, or the
// others. A colour pick uses it: with a sliding door the sliding-system sheet comes next (the pick
// has opened that list), otherwise the room.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflection/Binding.h"

#include <vector>

namespace ds {

class TypeRegistry;
class optieKeuzeManager;

class SlidingDoorBranch : public Component {
public:
    Ref<ds::optieKeuzeManager> optieKeuzeManager; // whose sliding-door flag decides
    std::vector<Binding> whenSliding;
    std::vector<Binding> otherwise;

    void run(); // the bindings of the way that applies, in order
};

void registerSlidingDoorBranch(TypeRegistry& registry);

} // namespace ds
