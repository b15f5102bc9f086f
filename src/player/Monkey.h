#pragma once
// A monkey run: random taps, drags, pinches, twists, back keys and device motion fed to a scene,
// headless, for a number of frames. It runs in a child process, so that a crash is reported with
// the frame it happened in instead of ending the report. When the app quits (the back key may do
// that) it is started again on the same scene, as a user would.
#include <iosfwd>
#include <string>

namespace ds {

class DeviceProfile;

struct MonkeyOptions {
    std::string scene;        // a scene file (has a '/' or ends in ".json") or a scene name
    long long frames = 10000;
    unsigned seed = 1;        // the same seed feeds the same input
};

// Prints the report to out: crash or not, error lines (count and the first few), memory along the
// run and at its peak. Returns 0 when the app neither crashed nor logged an error, else 1.
int runMonkey(const DeviceProfile& device, const MonkeyOptions& options, std::ostream& out);

} // namespace ds
