#pragma once
// Leaving the configurator starts placing the door in the room. The series choice asks; the room's
// mode switch, which sits above the catalogue, answers.
#include "platform/core/Component.h"

namespace ds {

class PlacingStart : public Component {
public:
    virtual void setModeLSARPlacing() = 0;
};

} // namespace ds
