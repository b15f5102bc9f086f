/*
 * Runs the app headless for a flow, one fixed-length frame at a time. The constructor puts the
 * flow's application setup, asset overlay and room photo in place; launch then builds the scene,
 * hands it to a fresh engine and draws the first frame. Everything that lets time pass goes
 * through frame, which does nothing without a running app or once the app has asked to quit. The
 * destructor ends the app before it puts the earlier overlay back.
 */
#include "flow/FlowApp.h"

#include "host/AppHost.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/RoomPhoto.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Random.h"

#include <cmath>

namespace ds {

namespace {

// The install folder comes from the setup in force at the time of the call, as do the expansion
// file and packaged folder when the flow leaves them empty.
ApplicationSetup applicationSetup(const FlowSetup& s) {
    const ApplicationSetup& built = Application::current();
    return {.persistentDataPath = s.dataFolder,
            .expansionFile = s.expansionFile.empty() ? built.expansionFile : s.expansionFile,
            .packagedFolder = s.packagedFolder.empty() ? built.packagedFolder : s.packagedFolder,
            .installFolder = built.installFolder,
            .device = s.device,
            .headless = true,
            .picturesFolder = s.picturesFolder};
}

} // namespace

struct FlowApp::Running {
    explicit Running(const FlowSetup& s)
        : host(std::make_shared<Engine>(), *s.device, {.dataFolder = s.dataFolder}) {
        host.engine().clock().setFixedStep(1.0f / float(s.fps));
    }
    Engine& engine() { return host.engine(); }
    ScriptedInputSource& source() { return *host.scripted(); } // headless: always there
    AppHost host; // a share shows its sheet, as in the window
};

// The initialisers run in the header's member order: setup_ must come before application_, which
// is made from it, and overlayBefore_ is read before the body replaces the overlay.
FlowApp::FlowApp(FlowSetup setup)
    : setup_(std::move(setup)), application_(applicationSetup(setup_)), overlayBefore_(AssetLibrary::global().overlay()) {
    if (!setup_.assets.empty()) AssetLibrary::global().setOverlay(setup_.assets);
    // as the command line does: a refused photo is logged, and the last room stays
    if (!setup_.roomPhoto.empty())
        if (const std::string error = keepRoomPhoto(setup_.roomPhoto); !error.empty()) logError("ROOM: " + error + "; the last room stays");
}

FlowApp::~FlowApp() {
    // Reset by hand, because members are destroyed after this body: the app would otherwise still
    // be alive when the overlay changes back.
    running_.reset();
    if (!setup_.assets.empty()) AssetLibrary::global().setOverlay(overlayBefore_);
}

std::string FlowApp::launch() {
    running_.reset(); // the old app ends before the new one starts, as on the phone
    AssetLibrary::global().clearCache(); // with it what the old one changed on shared materials
    // The same seed at each launch makes the app's random choices repeat from run to run.
    setRandomSeed(1);
    SceneBuildResult built = buildSceneFromFile(setup_.scene);
    if (!built.ok()) {
        std::string problems;
        for (const SceneProblem& p : built.problems) problems += (problems.empty() ? "" : "; ") + p.text();
        if (std::string note = builtBeforeSceneNote(setup_.scene); !note.empty()) problems += "; " + note;
        // running_ is still empty here, so after a failed load launched() is false and frame does
        // nothing.
        return "the scene did not load: " + problems;
    }
    running_ = std::make_unique<Running>(setup_);
    running_->engine().setScene(std::move(built.scene));
    frame();
    return {};
}

bool FlowApp::hasQuit() const { return running_ && running_->engine().quitRequested(); }

void FlowApp::frame() {
    if (!running_ || hasQuit()) return;
    running_->engine().step();
    // the app polls for its screenshots; on disk by the frame's end, a flow gives the same frames
    if (Graphics* g = graphics()) g->capture().waitForWrites();
}

void FlowApp::frames(long long count) {
    for (long long i = 0; i < count && !hasQuit(); ++i) frame();
}

long long FlowApp::framesFor(double seconds) const {
    if (seconds <= 0) return 0;
    // At 60 fps, 0.5 s gives 30 frames; 0.001 s rounds to 0 and is raised to 1.
    return std::max(1LL, std::llround(seconds * setup_.fps));
}

void FlowApp::movePhone(const PhonePose& pose, double seconds) {
    const PhonePose from = input().state.phone;
    const long long n = std::max(1LL, framesFor(seconds));
    for (long long i = 1; i <= n && !hasQuit(); ++i) {
        // Counting from 1 skips the pose the phone already has and ends at t = 1: four frames give
        // 0.25, 0.5, 0.75 and 1.
        const float t = float(i) / float(n);
        PhonePose at;
        at.position = glm::mix(from.position, pose.position, t);
        at.yawDegrees = from.yawDegrees + deltaAngle(from.yawDegrees, pose.yawDegrees) * t;
        at.pitchDegrees = from.pitchDegrees + deltaAngle(from.pitchDegrees, pose.pitchDegrees) * t;
        input().movePhone(at, seconds > 0 ? 1.0f / float(setup_.fps) : 0.0f);
        frame();
    }
    input().movePhone(pose, 0); // still again: no rotation after the move
}

// These three and screenSize need a launched app, as they use running_ unchecked; graphics answers
// null without one.
Engine& FlowApp::engine() { return running_->engine(); }
Scene& FlowApp::scene() { return running_->engine().scene(); }
ScriptedInputSource& FlowApp::input() { return running_->source(); }
Graphics* FlowApp::graphics() { return running_ ? running_->host.graphics() : nullptr; }

std::string FlowApp::screenshot(const std::string& path) {
    Graphics* g = graphics();
    if (!g) return "no picture: the renderer could not start";
    g->frames().renderFrame(true);
    return g->capture().writeLastFrame(path);
}

Vec2 FlowApp::screenSize() const {
    const DeviceState& s = running_->source().state;
    return {float(s.screenWidth), float(s.screenHeight)};
}

// Flipping y is its own inverse, so both directions share one formula: on a screen 800 high, 100
// becomes 700 and 700 becomes 100.
Vec2 FlowApp::fromTopLeft(Vec2 p) const { return {p.x, screenSize().y - p.y}; }
Vec2 FlowApp::toTopLeft(Vec2 p) const { return {p.x, screenSize().y - p.y}; }

} // namespace ds
