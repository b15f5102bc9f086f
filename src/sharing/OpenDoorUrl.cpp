/*
 * Passes the url of the door that is current at the call to openUrl; registering open as an
 * operation makes it reachable by name.
 */
#include "sharing/OpenDoorUrl.h"

#include "catalogue/Product.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/UrlOpener.h"

namespace ds {

void OpenDoorUrl::open() {
    if (!requireSet(*this, &OpenDoorUrl::seriesmanager)) return;
    const Product* door = seriesmanager->getCurrentProduct();
    // Having no current door is an expected state, so it is tested before url is read.
    if (!door) {
        logWarning("There is no current door whose page could open", this);
        return;
    }
    openUrl(door->url);
}

void registerOpenDoorUrl(TypeRegistry& r) {
    r.add<OpenDoorUrl>("OpenDoorUrl")
        .field("seriesmanager", &OpenDoorUrl::seriesmanager, Required)
        .operation("open", &OpenDoorUrl::open);
}

} // namespace ds
