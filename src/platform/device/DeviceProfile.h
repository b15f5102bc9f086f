#pragma once
// The simulated phone: screen, locale, platform, sensors and what its AR tracking can do. Built-in
// profiles live in assets/devices/*.json; `--device NAME|FILE` picks one.
#include "platform/core/Asset.h"
#include "platform/input/DeviceState.h"

#include <memory>
#include <string>
#include <vector>

namespace ds {

enum class RuntimePlatform { Android, Desktop };

// The sensor-fusion provider the tracking runtime reports as active.
enum class FusionProvider { PlatformSensorFusion, TrackerSensorFusion, VisionOnly, InvalidOperation };

const char* fusionProviderName(FusionProvider provider); // as the tracking runtime spells it
const char* runtimePlatformName(RuntimePlatform platform);

// The room the phone's camera looks at. Its floor is the plane y = 0 that the AR tracking finds;
// the phone starts above the origin, `behind` metres from the wall at its back, halfway between
// the side walls.
struct SimulatedRoom {
    float width = 4.0f; // metres, between the side walls
    float depth = 5.0f; // from the back wall to the front wall
    float height = 2.6f;
    float behind = 1.5f;
};

class DeviceProfile : public Asset {
public:
    static constexpr const char* kAssetType = "DeviceProfile";
    const char* assetType() const override { return kAssetType; }

    int screenWidth = 1080;   // pixels, in the profile's orientation
    int screenHeight = 1920;
    float screenDensity = 420; // dots per inch
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    std::string locale = "nl_NL";
    RuntimePlatform platform = RuntimePlatform::Android;
    bool gyroscope = true;
    bool deviceTracker = true; // the AR runtime offers a positional device tracker
    FusionProvider fusionProvider = FusionProvider::PlatformSensorFusion;
    bool runsFromExpansionFile = true;
    int androidSdkLevel = 28;
    SimulatedRoom room;
};

// Reads a profile from JSON text (comments allowed). Every problem is appended to errors as
// "<source>: <json path>: <what was expected>"; null when the text is not a usable profile.
// Members the text leaves out keep the defaults above.
std::shared_ptr<DeviceProfile> parseDeviceProfile(const std::string& text, const std::string& source,
                                                  std::vector<std::string>& errors);
// Reads a profile file; name is set to the file name without folder and extension.
std::shared_ptr<DeviceProfile> loadDeviceProfileFile(const std::string& path, std::vector<std::string>& errors);
// `--device` argument: a file path (contains '/' or ends in ".json"), or the name of a built-in
// profile, loaded from the asset library as "devices/<name>.json". Null with error set when neither.
std::shared_ptr<DeviceProfile> findDeviceProfile(const std::string& nameOrFile, std::string& error);

// The device state an input source starts from on this device: screen, orientation, gyroscope.
DeviceState initialDeviceState(const DeviceProfile& profile);

class AssetLibrary;
// Lets the asset library load "DeviceProfile" assets from assets/devices/*.json.
void registerDeviceProfileLoader(AssetLibrary& library);

} // namespace ds
