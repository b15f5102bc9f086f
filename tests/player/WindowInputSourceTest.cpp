/*
 * Pushes synthetic SDL events at a WindowInputSource and compares the DeviceState that poll()
 * returns with what a phone would report. The fixture opens a real window on a virtual X server
 * and wraps it in a source; the helpers queue events, and the next poll() takes them in, so where
 * a test polls decides which events are seen together. SDL's modifier keys and the device turn are
 * kept outside the source, so TearDown resets them for the next test.
 */
#include "player/WindowInputSource.h"

#include "platform/render/GlContext.h"
#include "platform/services/HandedFiles.h"
#include "player/DeviceTurn.h"
#include "player/VirtualDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace ds {
namespace {

// A window exactly the phone's size, so window points and screen pixels differ only in y.
class WindowInputSourceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!display.running()) GTEST_SKIP() << "Xvfb cannot start here (scripts/setup.sh installs it)";
        context = createWindowGlContext("input test", 360, 640);
        ASSERT_NE(context, nullptr);
        window = sdlWindowOf(*context);
        DeviceState state;
        state.screenWidth = 360;
        state.screenHeight = 640;
        source = std::make_unique<WindowInputSource>(window, state);
        source->poll(); // the window's own start-up events
    }
    // GoogleTest calls this even when SetUp skipped, so it must not touch the window or the
    // source, which are null then.
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        resetDeviceTurn();
    }

    // SDL_PushEvent copies the event, so the local may go out of scope. Coordinates are window
    // points, with y growing downwards.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // SDL works out relative movement only for real mouse motion, so the caller passes dx and dy
    // and keeps them in step with x and y: from (10, 10) to (50, 10) is 40, 0.
    void motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }
    // A pushed key event does not change SDL's own modifier state; a test that needs Ctrl held
    // sets it with SDL_SetModState.
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) { // x, y: 0..1 across the window
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }
    // Sorted by finger id, so that the expected lists do not depend on the order in which the
    // source keeps its contacts.
    static std::vector<std::pair<int, Vec2>> contacts(const DeviceState& s) {
        std::vector<std::pair<int, Vec2>> out;
        for (const auto& c : s.contacts) out.emplace_back(c.fingerId, c.position);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // source goes before its window's context, and the X server stops only after both. The
    // display's constructor also sets DISPLAY before SetUp opens the window.
    test::VirtualDisplay display;
    std::unique_ptr<GlContext> context;
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowInputSource> source;
};

TEST_F(WindowInputSourceTest, AClickBetweenTwoPollsIsReportedOnceAtItsScreenPixel) {
    // Press and release are both queued before the first poll. A source that kept only the latest
    // button state would miss the click, so the release has to wait for the second poll.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    mouse(SDL_MOUSEBUTTONUP, 100, 40);
    using Contacts = std::vector<std::pair<int, Vec2>>;
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(100, 600)}})) << "window y grows downwards";
    EXPECT_TRUE(source->poll().contacts.empty());
}

TEST_F(WindowInputSourceTest, AHeldButtonIsAFingerThatFollowsTheMouse) {
    using Contacts = std::vector<std::pair<int, Vec2>>;
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(10, 630)}}));
    motion(50, 10, 40, 0);
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(50, 630)}}));
    mouse(SDL_MOUSEBUTTONUP, 50, 10);
    EXPECT_TRUE(source->poll().contacts.empty());
}

TEST_F(WindowInputSourceTest, CtrlDragAddsASecondFingerMirroredAboutTheCentre) {
    using Contacts = std::vector<std::pair<int, Vec2>>;
    SDL_SetModState(KMOD_LCTRL);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200); // screen (100, 440); the centre is (180, 320)
    // Mirroring about the centre gives (2 * 180 - 100, 2 * 320 - 440) = (260, 200).
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(100, 440)}, {1, Vec2(260, 200)}}));
    motion(120, 200, 20, 0);
    // The mirrored finger moves the opposite way: 20 to the right for the mouse takes it from 260
    // to 240, a pinch.
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(120, 440)}, {1, Vec2(240, 200)}}));
    mouse(SDL_MOUSEBUTTONUP, 120, 200);
    EXPECT_TRUE(source->poll().contacts.empty());
}

TEST_F(WindowInputSourceTest, TouchFingersAreCountedFromZeroAsOnThePhone) {
    using Contacts = std::vector<std::pair<int, Vec2>>;
    // the system's own finger ids are anything; the first finger down is finger 0
    finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f);
    // Fractions of the window become pixels with y turned over: 0.25 * 360 = 90 and (1 - 0.5) *
    // 640 = 320.
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(90, 320)}}));
    finger(SDL_FINGERDOWN, 7002, 0.75f, 0.5f);
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(90, 320)}, {1, Vec2(270, 320)}}));
    finger(SDL_FINGERUP, 7001, 0.25f, 0.5f);
    // The finger that stays down keeps id 1; ids are not renumbered when a lower one lifts.
    EXPECT_EQ(contacts(source->poll()), (Contacts{{1, Vec2(270, 320)}}));
    finger(SDL_FINGERDOWN, 7003, 0.5f, 0.25f); // takes the lowest id free again
    EXPECT_EQ(contacts(source->poll()), (Contacts{{0, Vec2(180, 480)}, {1, Vec2(270, 320)}}));
    finger(SDL_FINGERUP, 7002, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 7003, 0.5f, 0.25f);
    EXPECT_TRUE(source->poll().contacts.empty());
}

TEST_F(WindowInputSourceTest, TheWheelIsReportedOnceWithItsNotches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    SDL_PushEvent(&e);
    EXPECT_EQ(source->poll().mouseScroll, Vec2(0, -2));
    // Scroll is an amount per poll, not a state: without a new event it falls back to zero.
    EXPECT_EQ(source->poll().mouseScroll, Vec2(0, 0));
}

TEST_F(WindowInputSourceTest, AFileDroppedOnTheWindowIsHandedToTheApp) {
    // Handed files are kept outside the source, so any left from earlier are dropped first; the
    // exact comparison below would otherwise fail.
    forgetHandedFiles();
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.windowID = SDL_GetWindowID(window);
    const char path[] = "/home/anna/Afbeeldingen/hal.jpg";
    e.drop.file = static_cast<char*>(SDL_malloc(sizeof path)); // SDL's to free, as its own drops are
    // sizeof counts the closing zero too, so the copy is a complete C string.
    std::copy(path, path + sizeof path, e.drop.file);
    SDL_PushEvent(&e);
    source->poll();
    EXPECT_EQ(takeHandedFiles(), (std::vector<std::string>{path}));
}

TEST_F(WindowInputSourceTest, EscapeIsTheBackKeyAndRightDragTurnsThePhone) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_EQ(source->poll().keysHeld.count("escape"), 1u);
    key(SDL_KEYUP, SDLK_ESCAPE);
    // A key stays in keysHeld from its press until its release, unlike the wheel.
    EXPECT_EQ(source->poll().keysHeld.count("escape"), 0u);

    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
    motion(140, 80, 40, -20);
    const DeviceState s = source->poll();
    EXPECT_TRUE(s.contacts.empty()) << "the right button is no finger";
    // Movement right is positive yaw. Window y grows downwards, so the -20 is a drag upwards and
    // comes out as a positive pitch of 20 steps.
    EXPECT_FLOAT_EQ(source->pose().yawDegrees, 40 * WindowInputSource::kDragTurn);
    EXPECT_FLOAT_EQ(source->pose().pitchDegrees, 20 * WindowInputSource::kDragTurn);
    EXPECT_NE(s.attitude, Quat(1, 0, 0, 0)) << "the gyroscope feels the turn";
    EXPECT_GT(s.acceleration.z, 0.05f) << "tilted up, gravity points into the screen's back";
}

TEST_F(WindowInputSourceTest, OTurnsThePhoneInTheHand) {
    // The rows must stay in this order, as each press of O turns the phone one step on from the
    // last and the fourth brings it back to portrait. The vector is gravity in the screen's own
    // axes: upright it points down the screen, (0, -1, 0).
    const std::vector<std::pair<DeviceOrientation, Vec3>> turns = {
        {DeviceOrientation::LandscapeLeft, {-1, 0, 0}},
        {DeviceOrientation::PortraitUpsideDown, {0, 1, 0}},
        {DeviceOrientation::LandscapeRight, {1, 0, 0}},
        {DeviceOrientation::Portrait, {0, -1, 0}},
    };
    for (const auto& [orientation, gravity] : turns) {
        key(SDL_KEYDOWN, SDLK_o);
        key(SDL_KEYUP, SDLK_o);
        const DeviceState s = source->poll();
        EXPECT_EQ(s.orientation, orientation);
        EXPECT_NEAR(glm::length(s.acceleration - gravity), 0, 1e-5f) << deviceOrientationName(orientation);
    }
}

// In the page the phone's screen has the pixels it covers (crisp text at any size): a 1080x1920
// phone in a 360x640 window is a 360x640 screen, the same phone at a third of its dpi.
TEST_F(WindowInputSourceTest, FittedToTheWindowThePhonesScreenHasTheWindowsPixels) {
    DeviceState phone;
    phone.screenWidth = 1080;
    phone.screenHeight = 1920;
    phone.screenDpi = 420;
    WindowInputSource fitted(window, phone, true);
    fitted.poll();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    const DeviceState s = fitted.poll();
    EXPECT_EQ(s.screenWidth, 360);
    EXPECT_EQ(s.screenHeight, 640);
    // 420 * 360 / 1080 = 140, so the screen keeps its physical size.
    EXPECT_FLOAT_EQ(s.screenDpi, 140);
    using Contacts = std::vector<std::pair<int, Vec2>>;
    EXPECT_EQ(contacts(s), (Contacts{{0, Vec2(100, 600)}})) << "a window point is a screen pixel";
    // Sources read the same SDL queue. The release is polled here so that it is not left for the
    // source made next.
    mouse(SDL_MOUSEBUTTONUP, 100, 40);
    fitted.poll();
    WindowInputSource unfitted(window, phone);
    EXPECT_EQ(unfitted.poll().screenWidth, 1080) << "the desktop player keeps the device's size";
}

// The device's orientation turns the phone from where its first reading held it: alpha grows
// turning left, beta is 90 upright.
TEST_F(WindowInputSourceTest, TheDevicesOrientationTurnsThePhone) {
    struct Case { float alpha, beta; float yaw, pitch; };
    // The first row sets the start, so the order matters. Yaw is the first alpha less the current
    // one: 40 - 10 = 30, and 40 - 220 = -180 is reported as 180. Pitch is beta less 90, held
    // within 80 either way: beta 0 gives -90, cut to -80.
    const Case readings[] = {{40, 90, 0, 0}, {10, 90, 30, 0}, {60, 110, -20, 20}, {220, 0, 180, -80}, {50, 180, -10, 80}};
    for (const Case& c : readings) {
        feedDeviceOrientation(c.alpha, c.beta, 0);
        EXPECT_NEAR(deviceTurn()->yawDegrees, c.yaw, 1e-4f) << c.alpha;
        EXPECT_NEAR(deviceTurn()->pitchDegrees, c.pitch, 1e-4f) << c.beta;
    }
    // This leaves a turn of yaw 30 and pitch 10. No SDL event is queued, so the attitude checked
    // below can only come from that turn, which poll() adds without changing pose().
    feedDeviceOrientation(10, 100, 0);
    const DeviceState s = source->poll();
    EXPECT_NE(s.attitude, Quat(1, 0, 0, 0)) << "the gyroscope feels the turn";
    EXPECT_FLOAT_EQ(source->pose().yawDegrees, 0) << "the keys' pose is the device's start";
}

} // namespace
} // namespace ds
