#include "host/AppHost.h"

#include "host/ShareSheetOverlay.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/RoomBackground.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

GameObject* roomCamera(Scene& scene, Vec3 at) {
    GameObject* camera = scene.createObject("AR Camera");
    camera->addComponent<Camera>();
    camera->addComponent<RoomBackground>();
    camera->transform().setPosition(at);
    return camera;
}

class AppHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = findDeviceProfile("phone-ground", error);
        ASSERT_TRUE(device) << error;
    }
    test::TempDir dir;
    std::shared_ptr<DeviceProfile> device;
    std::shared_ptr<Engine> engine = std::make_shared<Engine>();
};

// Every loop that runs the engine moves the room's camera with the phone, with no call of its own to
// remember; a scene loaded at the end of a frame has its camera placed in that frame, before its
// first picture.
TEST_F(AppHostTest, TheRoomCameraFollowsThePhoneInEveryFrame) {
    AppHost host(engine, *device, {.dataFolder = dir.path()});
    GameObject* first = roomCamera(engine->scene(), {0, 1.5f, 0});
    host.scripted()->state.phone.position = {0.5f, 0, 0};
    engine->step();
    EXPECT_EQ(first->transform().position(), Vec3(0.5f, 1.5f, 0));

    auto next = std::make_unique<Scene>();
    GameObject* second = roomCamera(*next, {0, 1, -2});
    engine->replaceSceneAtEndOfFrame(std::move(next));
    engine->step();
    EXPECT_EQ(second->transform().position(), Vec3(0.5f, 1, -2));
}

// Headless, a share shows the sheet drawn over the app, whatever the window would do; once the host
// has gone, shares are only recorded.
TEST_F(AppHostTest, AShareShowsTheSheetWhileTheHostRuns) {
    LogCapture log; // the share has no picture to show: logged
    auto sheets = [&] {
        int n = 0;
        engine->scene().forEachObject([&](GameObject& go) { n += go.name() == kShareSheetName; });
        return n;
    };
    bool windowShared = false;
    {
        AppHost host(engine, *device, {.dataFolder = dir.path(), .windowShare = [&](const ShareSheetContent&) { windowShared = true; }});
        presentShareSheet({"Kijk eens", "", "", ""});
        EXPECT_EQ(sheets(), 1);
        EXPECT_FALSE(windowShared);
    }
    presentShareSheet({"Kijk eens", "", "", ""});
    EXPECT_EQ(sheets(), 1);
}

} // namespace
} // namespace ds
