#pragma once
// The app as every front-end starts it: the engine with its graphics, input and event system, the
// share presenter, and the AR camera following the phone at the end of each frame. The window, the
// browser's loop, flows and the monkey each hold one; how they drive the frames is theirs.
#include "host/PhoneCamera.h"
#include "platform/input/DeviceState.h"
#include "platform/services/ShareSheet.h"

#include <functional>
#include <memory>
#include <string>

namespace ds {

class DeviceProfile;
class Engine;
class EventSystem;
class GlContext;
class Graphics;
class Input;
class ScriptedInputSource;

struct AppHostSetup {
    bool window = false;      // a desktop window; headless without one or when no display works
    std::string dataFolder{}; // where screenshots requested under a bare name go; empty: the app's
    // In a window: the input the app reads (from the window's context and the device's first
    // state) and how a share reaches the user. Headless, or none: a scripted source set to that
    // state, and the share sheet drawn over the app.
    std::function<std::unique_ptr<InputSource>(GlContext&, const DeviceState&)> windowInput{};
    SharePresenter windowShare{};
    // In a window: what opens the system's own chooser of a picture (setSystemPictureChooser); none:
    // the app shows its own picker.
    std::function<void()> windowPictureChooser{};
};

class AppHost {
public:
    // Starts everything on engine (the scene may be set before or after) for the device's screen.
    AppHost(std::shared_ptr<Engine> engine, const DeviceProfile& device, AppHostSetup setup = {});
    ~AppHost(); // shares are only recorded again, the app picks its own pictures, the camera stops following
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    Engine& engine() { return *engine_; }
    Graphics* graphics() { return graphics_.get(); } // null when no GL context could be made
    ScriptedInputSource* scripted() { return scripted_; } // headless: the input's source; else null

private:
    std::shared_ptr<Engine> engine_;
    std::unique_ptr<Graphics> graphics_;
    ScriptedInputSource* scripted_ = nullptr; // owned by input_
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> events_;
    PhoneCamera camera_;
    int cameraHook_ = 0;
};

} // namespace ds
