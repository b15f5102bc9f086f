/*
 * Keeps a label on the same object in step with the current series. Each SerieChanged makes it
 * fetch the series from the manager and write its name with the prefix. The manager sends that
 * event at the end of activateSerie, when the new series is already current.
 */
#include "catalogue/SerieName.h"

#include "catalogue/DisplayNames.h"
#include "catalogue/EventManager.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Culture.h"
#include "platform/ui/Label.h"

namespace ds {

SerieName::SerieName() { listenWhileEnabled(*this, ChangeEvent::SerieChanged, &SerieName::updateSerieName); }

void SerieName::updateSerieName() {
    if (!requireSet(*this, &SerieName::seriesManager)) return;
    const Serie* serie = seriesManager->getCurrentSerie();
    if (!serie) return;
    // The text comes from the scene object's name, not from seriesName, so the two can differ when
    // seriesName is filled in.
    if (Label* label = getComponent<Label>())
        label->text = serieLabelText(prefix, serie->gameObject().name(), upperCase, Culture::current());
    else logError(typeName() + " needs a text label on its own object", this);
}

void registerSerieName(TypeRegistry& r) {
    r.add<SerieName>("SerieName")
        .field("seriesManager", &SerieName::seriesManager, Required)
        .field("prefix", &SerieName::prefix)
        .field("upperCase", &SerieName::upperCase);
}

} // namespace ds
