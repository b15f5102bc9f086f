#pragma once
// Runs the live scene with pictures and input: in a window shaped like the device's screen (scaled
// to fit the desktop) at the display's rate, or headless with the same renderer drawing offscreen.
#include "player/ProcessMemory.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ds {

class DeviceProfile;
class Engine;

struct PlayOptions {
    bool headless = false;  // also when no display can be opened
    long long frames = 0;   // stop after this many; 0: until the window closes (one frame headless)
    std::string screenshot{}; // write the last frame drawn to this PNG file
    std::ostream* frameTimes = nullptr; // headless: time each frame to the drawn picture, report here
    // With frameTimes: the phone turns to and fro by this much a frame (every frame draws the room
    // anew), and a screenshot is taken every captureEvery frames (0: none), as a share takes one.
    float turnDegrees = 0;
    int captureEvery = 0;
    bool paced = false; // a frame starts no sooner than 1/60 s after the last began, as on a display
    // With frameTimes: the buttons at these object paths are clicked in order before the untimed
    // frames, a few frames apart, to time a screen the app opens on a tap (the room).
    std::vector<std::string> press{};
    // With frameTimes: the process's memory after the frames, next to this baseline (a bare GL
    // context measured before the app loaded; none: not measured).
    bool memory = false;
    std::optional<ProcessMemory> bareContextMemory = std::nullopt;
};

// What the window's mouse and keys do, for --help and the README.
extern const char* const kWindowControlsHelp;

// Returns the process exit code: 0, or 1 when the screenshot could not be written. In the browser it
// returns once the page's frame loop has started, which keeps the engine.
int play(std::shared_ptr<Engine> engine, const DeviceProfile& device, const PlayOptions& options);

} // namespace ds
