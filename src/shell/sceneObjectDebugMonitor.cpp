/*
 * Traces the lifecycle of one object in the log, with an optional debugger stop at each step. The
 * four callbacks pass their step name and their own flag to report, which does the work.
 */
#include "shell/sceneObjectDebugMonitor.h"

#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Debugger.h"

namespace ds {

void sceneObjectDebugMonitor::report(const char* step, bool breakHere) {
    // Logged first, so the message is already issued when the debugger stops.
    logInfo(step, this);
    if (breakHere) debugBreak(this);
}

// The flag says awake where the callback and the log say created; they are the same step.
void sceneObjectDebugMonitor::onCreate() { report("created", breakOnAwake); }
void sceneObjectDebugMonitor::onEnable() { report("enabled", breakOnEnable); }
void sceneObjectDebugMonitor::onStart() { report("started", breakOnStart); }
void sceneObjectDebugMonitor::onDisable() { report("disabled", breakOnDisable); }

void registersceneObjectDebugMonitor(TypeRegistry& r) {
    r.add<sceneObjectDebugMonitor>("sceneObjectDebugMonitor")
        .field("breakOnEnable", &sceneObjectDebugMonitor::breakOnEnable)
        .field("breakOnDisable", &sceneObjectDebugMonitor::breakOnDisable)
        .field("breakOnAwake", &sceneObjectDebugMonitor::breakOnAwake)
        .field("breakOnStart", &sceneObjectDebugMonitor::breakOnStart);
}

} // namespace ds
