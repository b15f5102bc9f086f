/*
 * Registers a component without fields or behaviour, so its name is known.
 */
#include "shell/hideOnIos.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {

void registerhideOnIos(TypeRegistry& r) { r.add<hideOnIos>("hideOnIos"); }

} // namespace ds
