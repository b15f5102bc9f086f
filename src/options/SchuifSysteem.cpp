/*
 * Exposes the two compatibility flags of a sliding system by name; both default to false.
 */
#include "options/SchuifSysteem.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {

void registerSchuifSysteem(TypeRegistry& r) {
    r.add<SchuifSysteem>("SchuifSysteem")
        .field("isVesperCompatible", &SchuifSysteem::isVesperCompatible)
        .field("isRVS", &SchuifSysteem::isRVS);
}

} // namespace ds
