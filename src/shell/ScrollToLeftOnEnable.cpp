/*
 * Moves the object back to a fixed local x on enable.
 */
#include "shell/ScrollToLeftOnEnable.h"

#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void ScrollToLeftOnEnable::onEnable() {
    // The setter takes a whole vector, so y and z are read first to keep them.
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition(Vec3(resetXValue, p.y, p.z));
}

void registerScrollToLeftOnEnable(TypeRegistry& r) {
    r.add<ScrollToLeftOnEnable>("ScrollToLeftOnEnable").field("resetXValue", &ScrollToLeftOnEnable::resetXValue);
}

} // namespace ds
