#include "catalogue/SerieName.h"

#include "catalogue/DisplayNames.h"
#include "catalogue/EventManager.h"
#include "catalogue/SceneReference.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Culture.h"
#include "platform/ui/Label.h"

namespace ds {

void SerieName::onEnable() {
    EventManager::subscribeSerieChanged({this, &SerieName::updateSerieName});
    updateSerieName();
}

void SerieName::onDisable() { EventManager::unsubscribeSerieChanged({this, &SerieName::updateSerieName}); }

void SerieName::updateSerieName() {
    if (!isSet(seriesManager, *this, "seriesManager")) return;
    const Serie* serie = seriesManager->getCurrentSerie();
    if (!serie) return;
    if (Label* label = getComponent<Label>())
        label->text = serieLabelText(prefix, serie->gameObject().name(), upperCase, Culture::current());
    else logError("SerieName needs a text label on its own object", this);
}

void registerSerieName(TypeRegistry& r) {
    r.add<SerieName>("SerieName")
        .field("seriesManager", &SerieName::seriesManager)
        .field("prefix", &SerieName::prefix)
        .field("upperCase", &SerieName::upperCase);
}

} // namespace ds
