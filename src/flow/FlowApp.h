#pragma once
// The app as a flow drives it: headless, through the real frame loop, event system, renderer and
// services, with fixed-step time and input from a script. Each launch is a new app start (engine,
// renderer, input) on the same data folder.
#include "platform/input/ScriptedInputSource.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ds {

class Engine;
class Graphics;
class Scene;

struct FlowSetup {
    std::filesystem::path scene{};
    std::shared_ptr<const DeviceProfile> device{};
    std::string dataFolder{};
    std::string assets{};        // searched before the built-in assets; empty: the command line's
    std::string expansionFile{}; // this run's packaged data; empty: the built-in archive
    std::string packagedFolder{};
    std::string roomPhoto{}; // kept as the room before the first launch; empty: none
    std::string picturesFolder{}; // where the app's own picker opens; empty: the user's pictures folder
    int fps = 60;
};

class FlowApp {
public:
    explicit FlowApp(FlowSetup setup);
    ~FlowApp();
    FlowApp(const FlowApp&) = delete;
    FlowApp& operator=(const FlowApp&) = delete;

    // Ends a running app, starts a new one, loads the scene and runs until its first frame is
    // drawn. Returns an error text, empty on success.
    std::string launch();
    bool launched() const { return running_ != nullptr; }
    bool hasQuit() const; // the app asked to quit; it keeps its last state
    void frame();         // one frame of 1/fps seconds; captures requested in it are on disk after
    void frames(long long count);
    long long framesFor(double seconds) const; // at least one for any time above zero

    const FlowSetup& setup() const { return setup_; }
    Engine& engine();
    Scene& scene();
    ScriptedInputSource& input();
    // Moves the simulated phone to pose over `seconds` of frames; the AR camera follows.
    void movePhone(const PhonePose& pose, double seconds);
    Graphics* graphics(); // null when no GL context could be made
    // Draws the scene as it stands (a scene loaded at the end of the last frame has not been drawn
    // yet) and writes the picture to path. Returns an error text, empty on success.
    std::string screenshot(const std::string& path);
    // A point in screenshot pixels (from the top-left corner) in screen pixels (from the lower left).
    Vec2 fromTopLeft(Vec2 point) const;
    Vec2 toTopLeft(Vec2 screenPoint) const;
    Vec2 screenSize() const;

private:
    struct Running;
    FlowSetup setup_;
    ScopedApplication application_;
    std::filesystem::path overlayBefore_; // the command line's --assets
    std::unique_ptr<Running> running_;
};

} // namespace ds
