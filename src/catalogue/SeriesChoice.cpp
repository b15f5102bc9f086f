#include "catalogue/SeriesChoice.h"

#include "catalogue/SceneReference.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "placement/ARManager.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void SeriesChoice::enable() {
    setActiveRef(kiesSerie, true, *this, "kiesSerie");
    setActiveRef(kiesDeur, false, *this, "kiesDeur");
    setActiveRef(productInfo, false, *this, "productInfo");
}

void SeriesChoice::chooseSeries(const Ref<Serie>& serie) {
    // the list is rebuilt while it is hidden, so the new tiles are created after their door is set
    if (isSet(seriesManager, *this, "seriesManager")) seriesManager->activateSerie(serie);
    showDoorList();
}

void SeriesChoice::chooseDoor(const Ref<Serie>&) { showDoorList(); }

void SeriesChoice::showDoorList() {
    setActiveRef(LSARCamera, true, *this, "LSARCamera");
    setActiveRef(LSARMenu, true, *this, "LSARMenu");
    setActiveRef(kiesSerie, false, *this, "kiesSerie");
    setActiveRef(kiesDeur, true, *this, "kiesDeur");
}

void SeriesChoice::exit() {
    setActiveRef(LSARCamera, true, *this, "LSARCamera");
    setActiveRef(LSARMenu, true, *this, "LSARMenu");
    setActiveRef(kiesSerie, true, *this, "kiesSerie");
    setActiveRef(kiesDeur, false, *this, "kiesDeur");
    setActiveRef(productInfo, false, *this, "productInfo");
    setActiveRef(productKeuze, false, *this, "productKeuze");
    if (isSet(ARManager, *this, "ARManager")) ARManager->setModeLSARPlacing();
}

void registerSeriesChoice(TypeRegistry& r) {
    r.add<SeriesChoice>("SeriesChoice")
        .field("seriesManager", &SeriesChoice::seriesManager)
        .field("LSARCamera", &SeriesChoice::LSARCamera)
        .field("LSARMenu", &SeriesChoice::LSARMenu)
        .field("productKeuze", &SeriesChoice::productKeuze)
        .field("kiesSerie", &SeriesChoice::kiesSerie)
        .field("kiesDeur", &SeriesChoice::kiesDeur)
        .field("productInfo", &SeriesChoice::productInfo)
        .field("ARCamera", &SeriesChoice::ARCamera)
        .field("ARManager", &SeriesChoice::ARManager)
        .field("ProductObject", &SeriesChoice::ProductObject)
        .operation("enable", &SeriesChoice::enable)
        .operation("chooseSeries", &SeriesChoice::chooseSeries)
        .operation("chooseDoor", &SeriesChoice::chooseDoor)
        .operation("exit", &SeriesChoice::exit);
}

} // namespace ds
