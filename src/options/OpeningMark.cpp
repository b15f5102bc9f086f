/*
 * Shows or hides a mark object so that it matches the opening type and turning direction held by
 * the chooser, comparing them afresh on every late update.
 */
#include "options/OpeningMark.h"

#include "options/optieKeuzeManager.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

bool OpeningMark::isCurrent() const {
    if (!options) return false;
    const bool slides = options->getIsSlidingDoorChosen();
    if (draairichting.empty()) return slides;
    // no direction chosen yet: the door is drawn as it comes, turning left
    const std::string& turns = options->getDraaiRichting().empty() ? std::string("links") : options->getDraaiRichting();
    // With no direction chosen on a turning door, turns is "links", so the "links" mark shows and
    // the "rechts" one does not; once sliding is chosen, neither shows.
    return !slides && turns == draairichting;
}

void OpeningMark::onLateUpdate() {
    if (!mark) return;
    const bool current = isCurrent();
    if (mark->activeSelf() != current) mark->setActive(current);
}

void registerOpeningMark(TypeRegistry& r) {
    r.add<OpeningMark>("OpeningMark")
        .field("options", &OpeningMark::options, Required)
        .field("draairichting", &OpeningMark::draairichting)
        .field("mark", &OpeningMark::mark, Required);
}

} // namespace ds
