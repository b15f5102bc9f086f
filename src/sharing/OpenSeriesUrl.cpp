/*
 * Passes the url of the series that is current at the call to openUrl; registering open as an
 * operation makes it reachable by name.
 */
#include "sharing/OpenSeriesUrl.h"

#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/UrlOpener.h"

namespace ds {

void OpenSeriesUrl::open() {
    if (!requireSet(*this, &OpenSeriesUrl::seriesManager)) return;
    const Serie* serie = seriesManager->getCurrentSerie();
    // Having no current series is an expected state, so it is tested before url is read.
    if (!serie) {
        logWarning("There is no current series whose page could open", this);
        return;
    }
    openUrl(serie->url);
}

void registerOpenSeriesUrl(TypeRegistry& r) {
    r.add<OpenSeriesUrl>("OpenSeriesUrl")
        .field("seriesManager", &OpenSeriesUrl::seriesManager, Required)
        .operation("open", &OpenSeriesUrl::open);
}

} // namespace ds
