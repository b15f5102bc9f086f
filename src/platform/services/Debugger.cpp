/*
 * Raises SIGTRAP only when the kernel reports a tracer, since untraced the signal would by default
 * end the process.
 */
#include "platform/services/Debugger.h"

#include "platform/core/Log.h"

#include <csignal>
#include <fstream>
#include <string>

namespace ds {

bool isDebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label is ten characters; stol skips the blank after it, and tracer pid 0 means none.
    while (std::getline(status, line))
        if (line.starts_with("TracerPid:")) return std::stol(line.substr(10)) != 0;
    return false;
}

void debugBreak(const Object* context) {
    if (isDebuggerAttached()) {
        std::raise(SIGTRAP);
        return;
    }
    logInfo("debugger break requested; no debugger attached", context);
}

} // namespace ds
