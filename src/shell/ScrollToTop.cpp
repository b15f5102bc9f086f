/*
 * Moves the object back to a fixed local y on request, through an operation registered by name.
 */
#include "shell/ScrollToTop.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void ScrollToTop::scrollToTop() {
    // Read first so that x and z survive the write.
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition(Vec3(p.x, resetYValue, p.z));
}

void registerScrollToTop(TypeRegistry& r) {
    r.add<ScrollToTop>("ScrollToTop")
        .field("resetYValue", &ScrollToTop::resetYValue)
        .operation("scrollToTop", &ScrollToTop::scrollToTop);
}

} // namespace ds
