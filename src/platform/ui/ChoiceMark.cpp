/*
 * Keeps one mark shown among sibling objects by hooking choose() to the click of the button on the
 * same object.
 */
#include "platform/ui/ChoiceMark.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ds {

void ChoiceMark::choose() {
    if (Transform* parent = transform().parent())
        for (Transform* sibling : parent->children())
            if (ChoiceMark* other = sibling->gameObject().getComponent<ChoiceMark>(); other && other != this && other->mark)
                other->mark->setActive(false);
    // Shown last, so the mark stays visible even if a sibling names the same object. Without a
    // parent this is the only step that applies.
    if (mark) mark->setActive(true);
}

void ChoiceMark::onStart() {
    if (Button* button = gameObject().getComponent<Button>()) button->addListener([this] { choose(); });
}

void registerChoiceMark(TypeRegistry& r) {
    r.add<ChoiceMark>("ChoiceMark").field("mark", &ChoiceMark::mark).operation("choose", &ChoiceMark::choose);
}

} // namespace ds
