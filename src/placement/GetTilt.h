#pragma once
// How far the device is tilted from upright, and whether it looks down.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class GetTilt : public Component {
public:
    float deviceTilt = 0;                 // y of the acceleration, in g: about -1 upright, 0 lying flat
    float looksDownTiltTreshold = -0.85f; // about 31.8 degrees from upright
    bool looksDown = false;               // deviceTilt strictly above the threshold

protected:
    void onUpdate() override;
};

void registerGetTilt(TypeRegistry& registry);

} // namespace ds
