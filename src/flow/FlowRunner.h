#pragma once
// `doorsight flow FILE.yaml...`: runs each flow file headless and reports one line per step, then
// "N passed, M failed" over all files. A failing step ends its file; the steps after it are
// reported as skipped. Exit code 0 when nothing failed, 1 when a step failed, 2 when a file is
// malformed (those files do not run).
#include <iosfwd>
#include <string>
#include <vector>

namespace ds {

struct FlowOptions {
    std::string artifacts{}; // a failing step leaves a screenshot, a scene dump and the log here
    bool showLog = false;  // the app's log on stderr as it runs
    std::string dataFolder{}; // kept instead of a fresh one for flows that ask for fresh data
};

int runFlows(const std::vector<std::string>& files, const FlowOptions& options, std::ostream& out);

} // namespace ds
