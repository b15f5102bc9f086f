#include "platform/services/Application.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/BuildRecord.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ds {

namespace {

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
    if (!setup.device) setup.device = std::make_shared<DeviceProfile>();
    if (!setup.persistentDataPath.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(setup.persistentDataPath, ec);
        if (ec) logError("APP: cannot create the persistent data folder " + setup.persistentDataPath + ": " + ec.message());
    }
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

void Application::quit() {
    logInfo("Application: quit");
    if (Engine* engine = Engine::currentOrNull()) engine->quit();
}

std::string defaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/doorsight";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/doorsight";
}

} // namespace ds
