/*
 * Copies the flag another component keeps onto the active state of two objects in every frame, so
 * that with both set one is on and the other off.
 */
#include "placement/TiltSwitcher.h"

#include "placement/GetTilt.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

// Three separate checks, so that one missing reference does not hide the next.
void TiltSwitcher::onStart() {
    requireSet(*this, &TiltSwitcher::getTilt);
    requireSet(*this, &TiltSwitcher::tiltedObject);
    requireSet(*this, &TiltSwitcher::straightObject);
}

// a missing reference was told at the start: each frame skips its step quietly
void TiltSwitcher::onUpdate() {
    if (!getTilt) return;
    // Read once, so both objects follow the same value.
    const bool down = getTilt->looksDown;
    if (straightObject) straightObject->setActive(!down);
    if (tiltedObject) tiltedObject->setActive(down);
}

void registerTiltSwitcher(TypeRegistry& r) {
    r.add<TiltSwitcher>("TiltSwitcher")
        .field("getTilt", &TiltSwitcher::getTilt, Required)
        .field("tiltedObject", &TiltSwitcher::tiltedObject, Required)
        .field("straightObject", &TiltSwitcher::straightObject, Required);
}

} // namespace ds
