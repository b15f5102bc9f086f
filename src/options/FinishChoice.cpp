/*
 * Makes the finish of a filter control settable by name through the registry.
 */
#include "options/FinishChoice.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {

void registerFinishChoice(TypeRegistry& r) {
    r.add<FinishChoice>("FinishChoice").field("finishMaterial", &FinishChoice::finishMaterial);
}

} // namespace ds
