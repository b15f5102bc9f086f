/*
 * Runs one of two binding lists, picked by the chooser's sliding-door flag at the moment run() is
 * called.
 */
#include "options/SlidingDoorBranch.h"

#include "options/optieKeuzeManager.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ds {

// The flag is read once, before the first binding runs, so a binding that changes it cannot switch
// lists halfway. With the chooser unset, neither list runs.
void SlidingDoorBranch::run() {
    if (!requireSet(*this, &SlidingDoorBranch::optieKeuzeManager)) return;
    // a copy: a binding may change the lists
    const std::vector<Binding> bindings = optieKeuzeManager->getIsSlidingDoorChosen() ? whenSliding : otherwise;
    for (const Binding& b : bindings) invokeBinding(b, this);
}

void registerSlidingDoorBranch(TypeRegistry& r) {
    r.add<SlidingDoorBranch>("SlidingDoorBranch")
        .field("optieKeuzeManager", &SlidingDoorBranch::optieKeuzeManager, Required)
        .field("whenSliding", &SlidingDoorBranch::whenSliding)
        .field("otherwise", &SlidingDoorBranch::otherwise)
        .operation("run", &SlidingDoorBranch::run);
}

} // namespace ds
