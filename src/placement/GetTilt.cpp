/*
 * Compares the acceleration's y with the threshold at each update: with the default of -0.85, a
 * reading of -0.9 gives false and -0.8 true.
 */
#include "placement/GetTilt.h"

#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void GetTilt::onUpdate() {
    deviceTilt = Input::current().acceleration().y;
    looksDown = deviceTilt > looksDownTiltTreshold;
}

void registerGetTilt(TypeRegistry& r) {
    r.add<GetTilt>("GetTilt")
        .field("deviceTilt", &GetTilt::deviceTilt)
        .field("looksDownTiltTreshold", &GetTilt::looksDownTiltTreshold)
        .field("looksDown", &GetTilt::looksDown);
}

} // namespace ds
