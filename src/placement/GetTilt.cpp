#include "placement/GetTilt.h"

#include "platform/input/Input.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void GetTilt::onUpdate() {
    deviceTilt = Input::current().acceleration().y;
    looksDown = deviceTilt > looksDownTiltTreshold;
}

void TiltSwitcher::onUpdate() {
    if (!requireSet(*this, &TiltSwitcher::getTilt)) return;
    const bool down = getTilt->looksDown;
    setActiveRef(*this, &TiltSwitcher::straightObject, !down);
    setActiveRef(*this, &TiltSwitcher::tiltedObject, down);
}

void registerGetTilt(TypeRegistry& r) {
    r.add<GetTilt>("GetTilt")
        .field("deviceTilt", &GetTilt::deviceTilt)
        .field("looksDownTiltTreshold", &GetTilt::looksDownTiltTreshold)
        .field("looksDown", &GetTilt::looksDown);
    r.add<TiltSwitcher>("TiltSwitcher")
        .field("getTilt", &TiltSwitcher::getTilt, Required)
        .field("tiltedObject", &TiltSwitcher::tiltedObject, Required)
        .field("straightObject", &TiltSwitcher::straightObject, Required);
}

} // namespace ds
