#pragma once
// A hardware item as the catalogue knows it: a series names its default item by it. The items
// themselves, and everything they do, belong to the options (Beslag), which sit above the catalogue.
#include "platform/core/Component.h"

namespace ds {

class HardwareItem : public Component {};

} // namespace ds
