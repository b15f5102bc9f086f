/*
 * Logs one line from the disable hook; enabling, despite the name, logs nothing.
 */
#include "shell/DebugOnEnable.h"

#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void DebugOnEnable::onDisable() { logInfo("disabled", this); }

void registerDebugOnEnable(TypeRegistry& r) { r.add<DebugOnEnable>("DebugOnEnable"); }

} // namespace ds
