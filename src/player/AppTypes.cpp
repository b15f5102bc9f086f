/*
 * Fills the global type registry, the platform's types first and then those of each app module. It
 * has to run before a scene that names these types is built.
 */
#include "player/AppTypes.h"

#include "catalogue/CatalogueTypes.h"
#include "options/OptionsTypes.h"
#include "placement/PlacementTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/reflection/TypeRegistry.h"
#include "sharing/SharingTypes.h"
#include "shell/ShellTypes.h"

namespace ds {

void registerAllTypes() {
    TypeRegistry& r = TypeRegistry::global();
    registerPlatformTypes(r);
    registerCatalogueTypes(r);
    registerOptionsTypes(r);
    registerPlacementTypes(r);
    registerSharingTypes(r);
    registerShellTypes(r);
}

} // namespace ds
