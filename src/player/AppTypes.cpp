#include "player/AppTypes.h"

#include "catalogue/CatalogueTypes.h"
#include "options/OptionsTypes.h"
#include "placement/PlacementTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/reflection/TypeRegistry.h"
#include "sharing/SharingTypes.h"

namespace ds {

void registerAllTypes() {
    TypeRegistry& r = TypeRegistry::global();
    registerPlatformTypes(r);
    registerCatalogueTypes(r);
    registerOptionsTypes(r);
    registerPlacementTypes(r);
    registerSharingTypes(r);
}

} // namespace ds
