#pragma once
// Marks objects to hide on iOS. This build runs on Android and the desktop, where it does nothing.
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class hideOnIos : public Component {};

void registerhideOnIos(TypeRegistry& registry);

} // namespace ds
