/*
 * Starts graphics, input and events on one engine and connects them to the sharing, picture and
 * camera services. Graphics comes first because whether a window really opened decides which input
 * source, share presenter and picture chooser are used. Each frame's end then passes the input's
 * phone pose to the camera.
 */
#include "host/AppHost.h"

#include "host/ShareSheetOverlay.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceProfile.h"
#include "platform/events/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Graphics.h"
#include "platform/services/HandedFiles.h"

namespace ds {

AppHost::AppHost(std::shared_ptr<Engine> engine, const DeviceProfile& device, AppHostSetup setup)
    : engine_(std::move(engine)) {
    GraphicsOptions g;
    g.window = setup.window;
    g.title = "doorsight - " + (device.name.empty() ? std::string("phone") : device.name);
    g.screenWidth = device.screenWidth;
    g.screenHeight = device.screenHeight;
    g.dataFolder = setup.dataFolder;
    graphics_ = Graphics::start(*engine_, g);

    const DeviceState initial = initialDeviceState(device);
    const bool windowed = graphics_ && graphics_->hasWindow();
    std::unique_ptr<InputSource> source;
    // The source may still be null after this: without a window, without a factory, or when the
    // factory returns nothing. The scripted source then steps in with the same initial state.
    if (windowed && setup.windowInput) source = setup.windowInput(graphics_->context(), initial);
    if (!source) {
        auto scripted = std::make_unique<ScriptedInputSource>();
        scripted->state = initial;
        // The plain pointer is taken before ownership moves on to input_, and is valid only as
        // long as that lives.
        scripted_ = scripted.get();
        source = std::move(scripted);
    }
    input_ = std::make_unique<Input>(*engine_, std::move(source));
    events_ = std::make_unique<EventSystem>(*engine_);
    setSharePresenter(windowed && setup.windowShare ? std::move(setup.windowShare) : shareSheetPresenter());
    forgetHandedFiles(); // a file dropped on an earlier start is not this one's
    setSystemPictureChooser(windowed ? std::move(setup.windowPictureChooser) : nullptr);
    // after the frame's scene load, so a new scene's first picture already has the phone's view
    cameraHook_ = engine_->addHook(FramePhase::EndOfFrame, [this] { camera_.follow(input_->phonePose()); });
}

AppHost::~AppHost() {
    // The hook uses camera_ and input_ through this, so it must go before the members are
    // destroyed.
    engine_->removeHook(cameraHook_);
    setSharePresenter(nullptr);
    setSystemPictureChooser(nullptr);
}

} // namespace ds
