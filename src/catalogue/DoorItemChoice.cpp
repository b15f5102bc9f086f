/*
 * Connects one door tile to the series manager. Creation writes the rod-width line from the door's
 * data, and activation passes the door first to the current series and then to the manager's
 * product display.
 */
#include "catalogue/DoorItemChoice.h"

#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"

#include <string>

namespace ds {

std::string rodWidthLine(int rodWidth) {
    return rodWidth > 0 ? "Roeden " + std::to_string(rodWidth) + " mm" : std::string();
}

void DoorItemChoice::onCreate() {
    // A tile without a door gets an empty text, which also clears whatever the label held before.
    if (requireSet(*this, &DoorItemChoice::productInfoLabel)) productInfoLabel->text = door ? rodWidthLine(door->rodWidth) : std::string();
}

void DoorItemChoice::activate() {
    if (!requireSet(*this, &DoorItemChoice::seriesManager)) return;
    // The series is told first, so the door is already activated there when showProduct runs.
    // Without a current series this step is skipped and the door is still shown.
    if (Serie* current = seriesManager->getCurrentSerie()) current->activateProduct(door);
    seriesManager->showProduct(door);
}

void registerDoorItemChoice(TypeRegistry& r) {
    r.add<DoorItemChoice>("DoorItemChoice")
        .field("seriesManager", &DoorItemChoice::seriesManager, Required)
        .field("exampleRendererParent", &DoorItemChoice::exampleRendererParent)
        .field("door", &DoorItemChoice::door)
        .field("LSARCamera", &DoorItemChoice::LSARCamera)
        .field("LSARMenu", &DoorItemChoice::LSARMenu)
        .field("productKeuze", &DoorItemChoice::productKeuze)
        .field("kiesDeur", &DoorItemChoice::kiesDeur)
        .field("productInfoLabel", &DoorItemChoice::productInfoLabel, Required)
        .operation("activate", &DoorItemChoice::activate);
}

} // namespace ds
