/*
 * Compares the mark's active state with the image's colour at each late update and recolours the
 * image when they disagree.
 */
#include "shell/ChosenFill.h"

#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace ds {

void ChosenFill::onLateUpdate() {
    if (!mark || !image) return;
    // Taken before the first write below; later it could pick up chosenColor instead.
    if (!ownColor) ownColor = image->color;
    const Color wanted = mark->activeSelf() ? chosenColor : *ownColor;
    if (image->color != wanted) image->color = wanted;
}

void registerChosenFill(TypeRegistry& r) {
    r.add<ChosenFill>("ChosenFill")
        .field("mark", &ChosenFill::mark, Required)
        .field("image", &ChosenFill::image, Required)
        .field("chosenColor", &ChosenFill::chosenColor);
}

} // namespace ds
