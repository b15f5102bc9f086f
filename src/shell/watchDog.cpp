#include "shell/watchDog.h"

#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "options/optieKeuzeManager.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void watchDog::onUpdate() {
    // a mirror only: missing links leave it as it is instead of logging every frame
    if (!optieKeuzeManager || !optieKeuzeManager->seriesManager) return;
    if (const Serie* serie = optieKeuzeManager->seriesManager->getCurrentSerie()) debugText = serie->gameObject().name();
}

void registerwatchDog(TypeRegistry& r) {
    r.add<watchDog>("watchDog")
        .field("debugText", &watchDog::debugText)
        .field("optieKeuzeManager", &watchDog::optieKeuzeManager, Required);
}

} // namespace ds
