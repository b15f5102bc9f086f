/*
 * Gathers the registration of the sharing components into one call: registerSharingTypes passes
 * the same registry to each component's own register function in turn. A component added to this
 * group needs both its include and its call here, or this function leaves it unregistered.
 */
#include "sharing/SharingTypes.h"

#include "sharing/ComparedDoor.h"
#include "sharing/ConfigurationComparison.h"
#include "sharing/ConfigurationEntry.h"
#include "sharing/CurrentConfiguration.h"
#include "sharing/KeptConfigurationList.h"
#include "sharing/NativeShare.h"
#include "sharing/OpenDoorUrl.h"
#include "sharing/OpenSeriesUrl.h"
#include "sharing/PDFHandler.h"
#include "sharing/PijlManagerARbrochure.h"
#include "sharing/openURL.h"

namespace ds {

void registerSharingTypes(TypeRegistry& r) {
    registerNativeShare(r);
    registerCurrentConfiguration(r);
    registerKeptConfigurationList(r);
    registerConfigurationEntry(r);
    registerConfigurationComparison(r);
    registerComparedDoor(r);
    registerPDFHandler(r);
    registerOpenDoorUrl(r);
    registerOpenSeriesUrl(r);
    registeropenURL(r);
    registerPijlManagerARbrochure(r);
}

} // namespace ds
