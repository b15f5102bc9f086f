#pragma once
// Facts about the running app: version, platform, where its data lives, and quitting. The player
// sets it up once at start; tests set it up with ScopedApplication (ScopedApplication.h).
#include "platform/device/DeviceProfile.h"

#include <memory>
#include <string>

namespace ds {

struct ApplicationSetup {
    std::string persistentDataPath{}; // writable data folder; created when missing
    std::string expansionFile{};      // the expansion archive (".obb") read when the device runs from one
    std::string packagedFolder{};     // the packaged data as a plain folder, used otherwise
    std::string installFolder{};      // application data path when not running from the expansion archive
    std::shared_ptr<const DeviceProfile> device{}; // default profile when none
    bool headless = false;          // no window: URLs are recorded, not opened
    std::string configCode{};       // the configuration the app was opened with (a link's code); empty: none
    std::string picturesFolder{};   // where the app's own file picker opens; empty: defaultPicturesFolder()
};

class Application {
public:
    // Replaces the current set-up; creates the persistent data folder (logs an error if it cannot).
    static void setup(ApplicationSetup setup);
    static const ApplicationSetup& current();
    // Puts back a set-up taken from current() earlier, as it stood: creates no folder.
    static void restore(ApplicationSetup setup);

    static const char* version();       // "1.21"
    static int androidVersionCode();    // 58
    static RuntimePlatform platform();  // from the device profile
    static const DeviceProfile& device();
    static bool runsFromExpansionFile();
    static bool isHeadless();
    // The expansion archive's path when the device runs from one, else the install folder.
    static std::string dataPath();
    static const std::string& persistentDataPath();
    // URL prefix of the packaged data: "jar:file://<archive>!/assets" inside the expansion archive,
    // else the packaged folder's path. Append "/" and a relative path to read a file with Download.
    static std::string packagedDataPath();
    static std::string picturesFolder(); // the set-up's, else the user's pictures folder
    static void quit(); // ends the frame loop after the current frame
};

// Default persistent data folder: $XDG_DATA_HOME/doorsight, else ~/.local/share/doorsight.
std::string defaultPersistentDataPath();
// The user's pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by
// default) where that folder exists, else ~/Pictures where it exists, else the home folder.
std::string defaultPicturesFolder();

} // namespace ds
