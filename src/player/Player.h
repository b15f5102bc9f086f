#pragma once

namespace ds {
// The doorsight command line: parses the arguments and runs the app or a sub-command.
int runPlayer(int argc, char** argv);
} // namespace ds
