#pragma once
// What the door information panel asks of the hardware registry. The registry (BeslagManager)
// belongs to the options, which sit above the catalogue, and answers.
#include "platform/core/Component.h"

namespace ds {

class HardwareRegistry : public Component {
public:
    // Some registered item that fits the current series has a price.
    virtual bool hasPricedItemForCurrentSerie() const = 0;
};

} // namespace ds
