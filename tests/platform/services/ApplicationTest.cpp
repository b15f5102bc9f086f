/*
 * Tests what Application reports about the build, the data folders and the pictures folder, and
 * that quit() stops the engine's loop. ScopedApplication puts a set-up in place for part of a
 * test, and changing the DeviceProfile it was given must change the answers. The tests of default
 * folders alter process-wide environment variables, so they put the old values back before they
 * end.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace ds {
namespace {

using test::TempDir;

TEST(Application, VersionFactsComeFromTheBuildRecord) {
    EXPECT_STREQ(Application::version(), "1.21");
    EXPECT_EQ(Application::androidVersionCode(), 58);
}

TEST(Application, DataPathsFollowTheDeviceProfile) {
    TempDir dir;
    // Held by the test as well as handed to the set-up, so later changes to its fields show
    // through Application without a new set-up.
    auto device = std::make_shared<DeviceProfile>();
    ScopedApplication app({.persistentDataPath = dir / "data/doorsight",
                           .expansionFile = "/opt/ds/main.58.obb",
                           .packagedFolder = "/opt/ds/packaged",
                           .installFolder = "/opt/ds",
                           .device = device});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/doorsight")) << "created when missing";
    EXPECT_EQ(Application::persistentDataPath(), dir / "data/doorsight");

    device->runsFromExpansionFile = true;
    EXPECT_EQ(Application::dataPath(), "/opt/ds/main.58.obb");
    EXPECT_NE(Application::dataPath().find(".obb"), std::string::npos);
    // The expansion file is an archive, so packaged data is addressed by a jar URL with the folder
    // inside it after the '!'; the desktop case below gets a plain folder path.
    EXPECT_EQ(Application::packagedDataPath(), "jar:file:///opt/ds/main.58.obb!/assets");

    device->runsFromExpansionFile = false;
    device->platform = RuntimePlatform::Desktop;
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    EXPECT_EQ(Application::dataPath(), "/opt/ds");
    EXPECT_EQ(Application::packagedDataPath(), "/opt/ds/packaged");
}

TEST(Application, DefaultPersistentFolderHonoursXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv() calls below may invalidate the pointer that getenv()
    // returned.
    const std::string restoreXdg = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(defaultPersistentDataPath(), "/srv/xdg/doorsight");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(defaultPersistentDataPath(), home + "/.local/share/doorsight");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultPersistentDataPath(), home + "/.local/share/doorsight");
    if (savedXdg) setenv("XDG_DATA_HOME", restoreXdg.c_str(), 1);
}

// Sets an environment variable for the test's length and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, which the destructor restores with unsetenv(); an old
    // value that was an empty string is set again as such.
    std::optional<std::string> old_;
};

TEST(Application, ThePicturesFolderIsTheUsersOwn) {
    TempDir dir;
    const ScopedEnv home("HOME", dir.path());
    // Pointed into the test folder so that the user-dirs.dirs of whoever runs the test has no say
    // in the result.
    const ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
    EXPECT_EQ(defaultPicturesFolder(), dir.path()) << "no pictures folder: the home folder";
    std::filesystem::create_directories(dir / "Pictures");
    EXPECT_EQ(defaultPicturesFolder(), dir / "Pictures");
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config/user-dirs.dirs") << "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Afbeeldingen\"\n";
    EXPECT_EQ(defaultPicturesFolder(), dir / "Pictures") << "named but missing: not used";
    std::filesystem::create_directories(dir / "Afbeeldingen");
    EXPECT_EQ(defaultPicturesFolder(), dir / "Afbeeldingen");

    ScopedApplication app({.picturesFolder = dir / "Pictures"});
    EXPECT_EQ(Application::picturesFolder(), dir / "Pictures") << "the set-up's wins";
}

class QuitOnThirdFrame : public Component {
protected:
    void onUpdate() override {
        if (++frames == 3) Application::quit();
    }
    int frames = 0;
};

TEST(Application, QuitEndsTheFrameLoopAfterTheFrame) {
    Engine engine;
    engine.scene().createObject("Quitter")->addComponent<QuitOnThirdFrame>();
    // 100 is only a ceiling: quit() is called during the third frame, which still completes and is
    // counted.
    engine.run(100);
    EXPECT_EQ(engine.clock().frameCount(), 3);
}

} // namespace
} // namespace ds
