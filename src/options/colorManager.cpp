/*
 * Holds the chosen colour swatch and writes its colour into a list of shared materials. Picks from
 * outside and the forced change in keepOfferedColor() both go through setColor(). onStart() only
 * marks the swatch already set and leaves the materials as they are.
 */
#include "options/colorManager.h"

#include "catalogue/EventManager.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "options/DoorColor.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/ChoiceMark.h"

namespace ds {

colorManager::colorManager() { listenWhileEnabled(*this, ChangeEvent::SerieChanged, &colorManager::keepOfferedColor); }

void colorManager::keepOfferedColor() {
    const Serie* serie = seriesManager ? seriesManager->getCurrentSerie() : nullptr;
    // Nothing is forced while the series is unknown or offers a choice, nor when no swatch or a
    // default one is active.
    if (!serie || serie->kleurKeuzeMogelijk || !activeColor || activeColor->isDefaultColor) return;
    // The first default swatch found wins; with none, the present colour stays.
    for (DoorColor* swatch : gameObject().getComponentsInChildren<DoorColor>(true))
        if (swatch->isDefaultColor) {
            setColor(swatch);
            return;
        }
}

void colorManager::setColor(const Ref<DoorColor>& color) {
    if (!color) return;
    activeColor = color;
    // basePaintMaterial and doorPaintMaterial are repainted only if they are in this list too.
    for (const std::shared_ptr<Material>& m : affectedMaterials)
        if (m) m->color = color->color;
    // the swatch's mark follows the colour, also when the colour changes without a tap
    if (ChoiceMark* mark = color->getComponent<ChoiceMark>()) mark->choose();
}

void colorManager::onStart() {
    if (activeColor)
        if (ChoiceMark* mark = activeColor->getComponent<ChoiceMark>()) mark->choose();
}

void registerColorManager(TypeRegistry& r) {
    r.add<colorManager>("colorManager")
        .field("activeColor", &colorManager::activeColor)
        .field("basePaintMaterial", &colorManager::basePaintMaterial)
        .field("doorPaintMaterial", &colorManager::doorPaintMaterial)
        .field("affectedMaterials", &colorManager::affectedMaterials)
        .field("seriesManager", &colorManager::seriesManager)
        .operation("setColor", &colorManager::setColor);
}

} // namespace ds
