#include "placement/PlacementTypes.h"

#include "placement/ARManager.h"

namespace ds {

void registerPlacementTypes(TypeRegistry& r) { registerARManager(r); }

} // namespace ds
