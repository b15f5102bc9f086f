/*
 * Calls reset on the linked controller from the enable callback and skips the call when the
 * reference is not set; it keeps no state of its own.
 */
#include "placement/resetTransformOnEnable.h"

#include "placement/LSARController.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void resetTransformOnEnable::onEnable() {
    if (requireSet(*this, &resetTransformOnEnable::lsarController)) lsarController->reset();
}

void registerresetTransformOnEnable(TypeRegistry& r) {
    r.add<resetTransformOnEnable>("resetTransformOnEnable")
        .field("lsarController", &resetTransformOnEnable::lsarController, Required);
}

} // namespace ds
