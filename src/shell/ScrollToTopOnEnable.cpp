/*
 * Moves the object back to a fixed local y on enable, with no call from outside.
 */
#include "shell/ScrollToTopOnEnable.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void ScrollToTopOnEnable::onEnable() {
    // Keeps x and z, which the setter would otherwise overwrite.
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition(Vec3(p.x, resetYValue, p.z));
}

void registerScrollToTopOnEnable(TypeRegistry& r) {
    r.add<ScrollToTopOnEnable>("ScrollToTopOnEnable").field("resetYValue", &ScrollToTopOnEnable::resetYValue);
}

} // namespace ds
