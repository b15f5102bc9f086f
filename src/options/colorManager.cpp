/*
 * Paints by writing the picked swatch's colour into shared materials, so no door model has to be
 * visited. The base and door paint materials change only if they are also in affectedMaterials;
 * empty entries there are skipped.
 */
#include "options/colorManager.h"

#include "options/DoorColor.h"
#include "platform/graphics/Material.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void colorManager::setColor(const Ref<DoorColor>& color) {
    if (!color) return;
    activeColor = color;
    for (const std::shared_ptr<Material>& m : affectedMaterials)
        if (m) m->color = color->color;
}

void registerColorManager(TypeRegistry& r) {
    r.add<colorManager>("colorManager")
        .field("activeColor", &colorManager::activeColor)
        .field("basePaintMaterial", &colorManager::basePaintMaterial)
        .field("doorPaintMaterial", &colorManager::doorPaintMaterial)
        .field("affectedMaterials", &colorManager::affectedMaterials)
        .operation("setColor", &colorManager::setColor);
}

} // namespace ds
