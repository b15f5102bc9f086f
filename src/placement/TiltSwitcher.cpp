#include "placement/TiltSwitcher.h"

#include "placement/GetTilt.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void TiltSwitcher::onUpdate() {
    if (!requireSet(*this, &TiltSwitcher::getTilt)) return;
    const bool down = getTilt->looksDown;
    setActiveRef(*this, &TiltSwitcher::straightObject, !down);
    setActiveRef(*this, &TiltSwitcher::tiltedObject, down);
}

void registerTiltSwitcher(TypeRegistry& r) {
    r.add<TiltSwitcher>("TiltSwitcher")
        .field("getTilt", &TiltSwitcher::getTilt, Required)
        .field("tiltedObject", &TiltSwitcher::tiltedObject, Required)
        .field("straightObject", &TiltSwitcher::straightObject, Required);
}

} // namespace ds
