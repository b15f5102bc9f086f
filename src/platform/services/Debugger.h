#pragma once

namespace ds {

class Object;

bool isDebuggerAttached(); // a tracer (gdb, lldb) is attached to this process
// Stops in the attached debugger (SIGTRAP); without one, logs the request and goes on.
void debugBreak(const Object* context = nullptr);

} // namespace ds
