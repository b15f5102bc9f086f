#pragma once
// A monkey run: random taps, drags, pinches, twists, back presses and device motion fed to a scene,
// headless, for a number of frames. It runs in a fresh process of this program (started, not
// forked: a fork taken while GL driver threads run can hang), so that a crash is reported with the
// frame it happened in instead of ending the report. When the app quits (the back key may do that)
// it is started again on the same scene, as a user would.
#include <iosfwd>
#include <string>

namespace ds {

struct MonkeyOptions {
    std::string scene;        // a scene file (has a '/' or ends in ".json") or a scene name
    std::string device = "phone-ground"; // a built-in profile's name or a profile file
    long long frames = 10000;
    unsigned seed = 1;        // the same seed feeds the same input
    bool invariants = false;  // check the main scene's invariants after every action (MonkeyInvariants.h)
    std::string artifacts = "."; // where a breach leaves its screenshot and scene dump
};

// Prints the report to out: crash or not, error lines (count and the first few), the first breach
// of an invariant (seed, frame, action, screenshot and dump), resident memory over the first and the
// last tenth of the run (flat when they agree) and at its peak.
// Returns 0 when the app neither crashed, logged an error nor broke an invariant, else 1. The run
// uses the application set-up (data folder, packaged data, assets) of this process.
int runMonkey(const MonkeyOptions& options, std::ostream& out);

// The run's own process: main() hands over when the arguments are the ones runMonkey starts it
// with, after registering the component types the scene needs.
bool isMonkeyRun(int argc, char** argv);
int playMonkeyRun(int argc, char** argv);

} // namespace ds
