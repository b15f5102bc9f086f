/*
 * Moves the user between the screens of the configurator by switching scene objects on and off. It
 * opens on the series choice; picking a series has the manager build that series' doors and then
 * shows the door list, and leaving resets the screens and starts placing. No current screen is
 * stored: the active flags are the state, so each method must set the flags it depends on.
 */
#include "catalogue/SeriesChoice.h"

#include "catalogue/Serie.h"
#include "catalogue/PlacingStart.h"
#include "catalogue/SeriesManager.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

// Also runs at start. Camera, menu and productKeuze keep the state they have.
void SeriesChoice::enable() {
    setActiveRef(*this, &SeriesChoice::kiesSerie, true);
    setActiveRef(*this, &SeriesChoice::kiesDeur, false);
    setActiveRef(*this, &SeriesChoice::productInfo, false);
}

void SeriesChoice::chooseSeries(const Ref<Serie>& serie) {
    // the list is rebuilt while it is hidden, so the new tiles are created after their door is set
    if (requireSet(*this, &SeriesChoice::seriesManager)) seriesManager->activateSerie(serie);
    showDoorList();
}

// The argument is ignored: the tiles already belong to the current series, so nothing is rebuilt.
void SeriesChoice::chooseDoor(const Ref<Serie>&) { showDoorList(); }

void SeriesChoice::showDoorList() {
    setActiveRef(*this, &SeriesChoice::LSARCamera, true);
    setActiveRef(*this, &SeriesChoice::LSARMenu, true);
    setActiveRef(*this, &SeriesChoice::kiesSerie, false);
    setActiveRef(*this, &SeriesChoice::kiesDeur, true);
}

// Leaves kiesSerie active, so the next visit begins at the series choice.
void SeriesChoice::exit() {
    setActiveRef(*this, &SeriesChoice::LSARCamera, true);
    setActiveRef(*this, &SeriesChoice::LSARMenu, true);
    setActiveRef(*this, &SeriesChoice::kiesSerie, true);
    setActiveRef(*this, &SeriesChoice::kiesDeur, false);
    setActiveRef(*this, &SeriesChoice::productInfo, false);
    setActiveRef(*this, &SeriesChoice::productKeuze, false);
    // Comes last, so the room's mode switch starts from the screens as set above and has the final
    // say on them.
    if (requireSet(*this, &SeriesChoice::ARManager)) ARManager->setModeLSARPlacing();
}

void registerSeriesChoice(TypeRegistry& r) {
    r.add<SeriesChoice>("SeriesChoice")
        .field("seriesManager", &SeriesChoice::seriesManager, Required)
        .field("LSARCamera", &SeriesChoice::LSARCamera, Required)
        .field("LSARMenu", &SeriesChoice::LSARMenu, Required)
        .field("productKeuze", &SeriesChoice::productKeuze, Required)
        .field("kiesSerie", &SeriesChoice::kiesSerie, Required)
        .field("kiesDeur", &SeriesChoice::kiesDeur, Required)
        .field("productInfo", &SeriesChoice::productInfo, Required)
        .field("ARCamera", &SeriesChoice::ARCamera)
        .field("ARManager", &SeriesChoice::ARManager, Required)
        .field("ProductObject", &SeriesChoice::ProductObject)
        .operation("enable", &SeriesChoice::enable)
        .operation("chooseSeries", &SeriesChoice::chooseSeries)
        .operation("chooseDoor", &SeriesChoice::chooseDoor)
        .operation("exit", &SeriesChoice::exit);
}

} // namespace ds
