/*
 * Keeps one set-up for the whole process and answers questions about the running app from it.
 * setup and restore replace it as a whole, and the getters look it up at each call, so they follow
 * the latest one; the version facts come from the build record instead. The two free functions at
 * the end work out default folders from the user's environment and do not touch the set-up.
 */
#include "platform/services/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/services/BuildRecord.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ds {

namespace {

// Built on first use with a default device profile, so the getters also work before setup has run.
ApplicationSetup& state() {
    static ApplicationSetup s = [] {
        ApplicationSetup d;
        d.device = std::make_shared<DeviceProfile>();
        return d;
    }();
    return s;
}

} // namespace

void Application::setup(ApplicationSetup setup) {
    // device() dereferences this pointer without a test, so it must never be stored empty.
    if (!setup.device) setup.device = std::make_shared<DeviceProfile>();
    if (!setup.persistentDataPath.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(setup.persistentDataPath, ec);
        // A folder that already exists is no error. After a failure the set-up is still installed
        // with this path.
        if (ec) logError("APP: cannot create the persistent data folder " + setup.persistentDataPath + ": " + ec.message());
    }
    // Assigned in place: a reference from current() stays valid and shows the new values, while
    // one from device() lasts only as long as something still holds that profile.
    state() = std::move(setup);
}

const ApplicationSetup& Application::current() { return state(); }

void Application::restore(ApplicationSetup setup) { state() = std::move(setup); }

const char* Application::version() { return kBuildRecord.version; }
int Application::androidVersionCode() { return kBuildRecord.androidVersionCode; }
RuntimePlatform Application::platform() { return device().platform; }
const DeviceProfile& Application::device() { return *state().device; }
bool Application::runsFromExpansionFile() { return device().runsFromExpansionFile; }
bool Application::isHeadless() { return state().headless; }

std::string Application::dataPath() {
    return runsFromExpansionFile() ? state().expansionFile : state().installFolder;
}

const std::string& Application::persistentDataPath() { return state().persistentDataPath; }

std::string Application::packagedDataPath() {
    if (runsFromExpansionFile()) return "jar:file://" + state().expansionFile + "!/assets";
    return state().packagedFolder;
}

std::string Application::picturesFolder() {
    return state().picturesFolder.empty() ? defaultPicturesFolder() : state().picturesFolder;
}

void Application::quit() {
    logInfo("Application: quit");
    if (Engine* engine = Engine::currentOrNull()) engine->quit();
}

std::string defaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored here, as the XDG rules ask.
    if (xdg && *xdg == '/') return std::string(xdg) + "/doorsight";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/doorsight";
}

std::string defaultPicturesFolder() {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable && *homeVariable == '/' ? homeVariable : "/";
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && *xdg == '/' ? std::string(xdg) : home + "/.config";
    // a line such as XDG_PICTURES_DIR="$HOME/Afbeeldingen"; only $HOME is expanded there
    std::ifstream dirs(config + "/user-dirs.dirs");
    // If the file cannot be opened, the first getline fails and the fallbacks below decide.
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The length test rejects a line that ends right after the opening quote, which would
        // otherwise pass for the closing one and make the length below wrap around.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With HOME=/home/me, "$HOME/Pics" becomes "/home/me/Pics"; 5 is the length of "$HOME".
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        if (value.starts_with("/") && folderExists(value)) return value;
    }
    if (folderExists(home + "/Pictures")) return home + "/Pictures";
    return home;
}

} // namespace ds
