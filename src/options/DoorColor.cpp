/*
 * Settles the visibility and place of a colour swatch on each enabling and forwards a picked
 * colour. onEnable puts the swatch back at the position onCreate recorded, so creation has to come
 * first. A pick goes to the colour manager before the option panels change.
 */
#include "options/DoorColor.h"

#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "options/colorManager.h"
#include "options/fitContent.h"
#include "options/optieKeuzeManager.h"
#include "placement/ARManager.h"
#include "placement/LSARController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace ds {

void DoorColor::onCreate() {
    if (sampleImage) sampleImage->color = color; // a swatch may do without a sample
    startPosition = transform().localPosition();
}

bool DoorColor::colourChoicePossible() const {
    const Serie* serie = seriesManager ? seriesManager->getCurrentSerie() : nullptr;
    return serie && serie->kleurKeuzeMogelijk;
}

void DoorColor::onEnable() {
    if (requireSet(*this, &DoorColor::seriesManager) && colourChoicePossible()) {
        gameObject().setActive(true);
        // Needed because the default swatch may still sit at topPosition from an earlier series
        // without a colour choice.
        transform().setLocalPosition(startPosition);
    } else if (isDefaultColor) {
        gameObject().setActive(true);
        const Vec3 p = transform().localPosition();
        transform().setLocalPosition(Vec3(p.x, topPosition, p.z));
        // topPosition is relative to the parent, so an offset left on the parent would shift the
        // lone swatch.
        if (Transform* parent = transform().parent()) parent->setLocalPosition(Vec3(0));
    } else {
        gameObject().setActive(false);
    }
    // Runs after all three branches, also when the swatch was just hidden, because the fit has to
    // follow the final visibility.
    if (requireSet(*this, &DoorColor::fitContent)) fitContent->fit();
}

void DoorColor::selectColor() {
    // A missing colour manager skips only the repaint; the panels still move on.
    if (requireSet(*this, &DoorColor::colorManager)) colorManager->setColor(this);
    if (!requireSet(*this, &DoorColor::optieKeuzeManager)) return;
    if (optieKeuzeManager->getIsSlidingDoorChosen()) {
        // Returns before close(), and the placement mode is left alone on this path.
        optieKeuzeManager->schuifSystemen();
        return;
    }
    optieKeuzeManager->close();
    if (requireSet(*this, &DoorColor::aRManager)) aRManager->setLastMode();
}

void registerDoorColor(TypeRegistry& r) {
    r.add<DoorColor>("DoorColor")
        .field("color", &DoorColor::color)
        .field("sampleImage", &DoorColor::sampleImage)
        .field("lsarController", &DoorColor::lsarController)
        .field("colorManager", &DoorColor::colorManager, Required)
        .field("optieKeuzeManager", &DoorColor::optieKeuzeManager, Required)
        .field("aRManager", &DoorColor::aRManager, Required)
        .field("seriesManager", &DoorColor::seriesManager, Required)
        .field("isDefaultColor", &DoorColor::isDefaultColor)
        .field("topPosition", &DoorColor::topPosition)
        .field("fitContent", &DoorColor::fitContent, Required)
        .operation("selectColor", &DoorColor::selectColor);
}

} // namespace ds
