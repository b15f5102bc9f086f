#include "player/Player.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/services/Application.h"
#include "player/AppTypes.h"

#include <CLI/CLI.hpp>

#ifndef DOORSIGHT_EXPANSION_FILE
#define DOORSIGHT_EXPANSION_FILE "doorsight.obb"
#endif

namespace ds {

int runPlayer(int argc, char** argv) {
    CLI::App app{"doorsight: try interior doors in your own room"};
    bool headless = false;
    long long frames = 0;
    std::string dataDir = defaultPersistentDataPath();
    std::string device = "phone-ground";
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir, "Persistent data folder (settings, screenshots, extracted files)")
        ->capture_default_str();
    app.add_option("--device", device, "Device profile: a built-in name (phone-ground, phone-fallback) or a JSON file")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    registerAllTypes();

    std::string error;
    std::shared_ptr<DeviceProfile> profile = findDeviceProfile(device, error);
    if (!profile) {
        logError("Cannot use device profile " + device + ": " + error);
        return 2;
    }
    const std::string assets = AssetLibrary::global().root().string();
    Application::setup({dataDir, DOORSIGHT_EXPANSION_FILE, assets + "/packaged", assets, profile, headless});

    Engine engine;
    if (frames > 0) engine.run(frames);
    else if (headless) engine.run(1);
    return 0;
}

} // namespace ds
