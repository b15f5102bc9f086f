#pragma once
// Whether the customer chose a sliding door. The door in the room asks; the opening options,
// which sit above placement, answer.
#include "platform/core/Component.h"

namespace ds {

class SlidingChoice : public Component {
public:
    virtual bool getSlidingDoorChosen() const = 0;
};

} // namespace ds
