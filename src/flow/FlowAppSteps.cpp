// Steps that start the app and act on it as a user does: touches, keys, waits, the device.
#include "flow/FlowApp.h"
#include "flow/FlowFile.h"
#include "flow/FlowSteps.h"
#include "flow/FlowTargets.h"
#include "flow/FlowYaml.h"
#include "platform/core/GameObject.h"
#include "platform/services/HandedFiles.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <optional>

namespace ds {

namespace {

using Needs = StepKind::Needs;

// A missing node and an explicit null both count as no value, so a step written with nothing after
// its colon passes.
void noValue(const YAML::Node& arg, const std::string& what) {
    if (arg.IsDefined() && !arg.IsNull()) syntaxError(arg, what + " takes no value, got " + shown(arg));
}

double optionalSeconds(const YAML::Node& map, const char* key, double fallback, const std::string& what) {
    const YAML::Node v = map.IsMap() ? map[key] : YAML::Node();
    return v.IsDefined() ? readSeconds(v, what) : fallback;
}

// Where a tap on the target lands, in screen pixels; failure set when the user could not tap it.
bool aim(const FlowTarget& target, FlowRun& run, Vec2& at, std::string& failure) {
    const TargetLookup found = lookUp(target, run.app);
    failure = found.failure;
    at = found.point;
    if (!failure.empty()) return false;
    // Recorded once the target is found, in the top-left pixels a flow file uses; a failed lookup
    // leaves the text of the previous touch.
    run.touchedAt = pixels(run.app.toTopLeft(at));
    // a UI element's box too, top-left and bottom-right corners, so a run elsewhere knows its extent
    if (auto* rect = found.object ? dynamic_cast<const RectTransform*>(&found.object->transform()) : nullptr) {
        // The box has its origin at the lower left, so its top edge is y + height. On a screen 800
        // high, a box with y 100 and height 50 is reported from 650 down to 700.
        const Rect box = screenRectOf(*rect);
        run.touchedAt += " on " + pixels(run.app.toTopLeft({box.x, box.y + box.height})) + "-" +
                         pixels(run.app.toTopLeft({box.x + box.width, box.y}));
    }
    return true;
}

// One finger down at from, moved in equal steps to `to` over `seconds`, then lifted. A line that
// leaves the screen is refused before the finger goes down: its ends are checked, the screen is
// convex.
std::string stroke(FlowApp& app, Vec2 from, Vec2 to, double seconds) {
    for (Vec2 end : {from, to})
        if (std::string failure = offScreen(end, app); !failure.empty()) return failure;
    // The press gets a frame of its own, so the app sees the finger land before it moves.
    app.input().touchDown(0, from);
    app.frame();
    // Zero seconds give no moves at all, which makes a tap: one frame down, one frame up. A 0.3 s
    // swipe at 60 fps makes 18 moves.
    const long long n = app.framesFor(seconds);
    for (long long i = 1; i <= n; ++i) {
        app.input().moveTouch(0, glm::mix(from, to, float(i) / float(n)));
        app.frame();
    }
    app.input().touchUp(0);
    app.frame();
    return {};
}

// Two fingers placed by where(t) for t from 0 to 1 over `seconds`; refused before they go down
// when one would leave the screen on the way.
std::string twoFingers(FlowApp& app, double seconds, const std::function<std::pair<Vec2, Vec2>(float)>& where) {
    // The whole path is worked out and checked before any touch, so a refusal leaves no finger on
    // the screen. Each point is tested, not just the ends as in stroke, because a twist follows an
    // arc that can leave the screen between two ends that lie on it.
    const long long n = app.framesFor(seconds);
    std::vector<std::pair<Vec2, Vec2>> path;
    for (long long i = 0; i <= n; ++i) {
        // The test on n avoids dividing zero by zero when no time is given. Otherwise the path has
        // n + 1 points: 0.5 s at 60 fps gives 31, the first for putting the fingers down and 30
        // for moving them.
        path.push_back(where(n > 0 ? float(i) / float(n) : 0.0f));
        for (Vec2 finger : {path.back().first, path.back().second})
            if (std::string failure = offScreen(finger, app); !failure.empty()) return "a finger would be " + failure;
    }
    app.input().touchDown(0, path[0].first);
    app.input().touchDown(1, path[0].second);
    app.frame();
    for (size_t i = 1; i < path.size(); ++i) {
        app.input().moveTouch(0, path[i].first);
        app.input().moveTouch(1, path[i].second);
        app.frame();
    }
    app.input().touchUp(0);
    app.input().touchUp(1);
    app.frame();
    return {};
}

// The pointer leads into the live contact list, so copy what is needed from it before the next
// touch call or frame.
const DeviceState::Contact* isDown(FlowApp& app, int finger) {
    for (const auto& c : app.input().state.contacts)
        if (c.fingerId == finger) return &c;
    return nullptr;
}

// A flow may write back for the phone's back key, which the input source knows as escape; other
// names pass unchanged.
std::string keyName(const std::string& name) { return name == "back" ? "escape" : name; }

// Serves both launch and relaunch, which differ in what the table says they need. As with the
// other parse functions here, the YAML is checked now and the returned action runs later, giving a
// failure text or an empty string for success. Actions therefore capture their values by copy and
// not the node.
StepAction parseLaunch(const YAML::Node& arg, const std::string& what) {
    noValue(arg, what);
    return [](FlowRun& run) { return run.app.launch(); };
}

StepAction parseTapOn(const YAML::Node& arg, const std::string& what) {
    if (arg.IsMap()) onlyKeys(arg, {"text", "id", "path", "point", "index"}, what);
    const FlowTarget target = readTarget(required(arg, what, "a label's text or a map with text, id, path or point"), what);
    // The target is looked up when the step runs, since where it is, and whether it can be tapped,
    // depends on what the app shows at that moment.
    return [target](FlowRun& run) {
        Vec2 at;
        std::string failure;
        if (!aim(target, run, at, failure)) return failure;
        return stroke(run.app, at, at, 0);
    };
}

StepAction parseLongPressOn(const YAML::Node& arg, const std::string& what) {
    if (arg.IsMap()) onlyKeys(arg, {"text", "id", "path", "point", "index", "seconds"}, what);
    const FlowTarget target = readTarget(required(arg, what, "a label's text or a map with text, id, path or point"), what);
    const double seconds = optionalSeconds(arg, "seconds", 1.0, what);
    return [target, seconds](FlowRun& run) {
        Vec2 at;
        std::string failure;
        if (!aim(target, run, at, failure)) return failure;
        run.app.input().touchDown(0, at);
        // The finger stays down without moving for this long, by default 60 frames at 60 fps. The
        // outer maximum keeps one frame even for zero seconds, where framesFor gives 0, so the app
        // still sees the press before the lift.
        run.app.frames(std::max(1LL, run.app.framesFor(seconds)));
        run.app.input().touchUp(0);
        run.app.frame();
        return std::string();
    };
}

StepAction parseSwipe(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with from, to and seconds"), {"from", "to", "seconds"}, what);
    const FlowTarget from = readPoint(member(arg, "from", what), what);
    const FlowTarget to = readPoint(member(arg, "to", what), what);
    const double seconds = optionalSeconds(arg, "seconds", 0.3, what);
    return [from, to, seconds](FlowRun& run) {
        // The lookups' failure texts are not read here; stroke itself refuses an end that lies off
        // the screen.
        return stroke(run.app, lookUp(from, run.app).point, lookUp(to, run.app).point, seconds);
    };
}

StepAction parseDrag(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with on, by and seconds"), {"on", "by", "seconds"}, what);
    if (arg["on"].IsMap()) onlyKeys(arg["on"], {"text", "id", "path", "point", "index"}, what + " on");
    const FlowTarget on = readTarget(member(arg, "on", what), what + " on");
    const Vec2 by = readVec2(member(arg, "by", what), what + " by", kMaxFlowPixels);
    const double seconds = optionalSeconds(arg, "seconds", 0.5, what);
    return [on, by, seconds](FlowRun& run) {
        Vec2 at;
        std::string failure;
        if (!aim(on, run, at, failure)) return failure;
        // The flow file counts y downwards and the screen counts it upwards, hence the minus: by
        // (0, 100) takes a finger from screen y 400 to 300.
        return stroke(run.app, at, at + Vec2(by.x, -by.y), seconds);
    };
}

StepAction parsePinch(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with center, from, to and seconds"), {"center", "from", "to", "seconds"}, what);
    const FlowTarget center = readPoint(member(arg, "center", what), what + " center");
    const float from = float(readNumberIn(member(arg, "from", what), what + " from", 0, kMaxFlowPixels));
    const float to = float(readNumberIn(member(arg, "to", what), what + " to", 0, kMaxFlowPixels));
    const double seconds = optionalSeconds(arg, "seconds", 0.5, what);
    return [center, from, to, seconds](FlowRun& run) {
        const Vec2 c = lookUp(center, run.app).point;
        return twoFingers(run.app, seconds, [&](float t) {
            // from and to are distances between the two fingers, so each finger stands half of
            // that from the centre, on a horizontal line. From 200 to 400, the halfway point has
            // them 300 apart, 150 on either side. A to smaller than from brings them together.
            const float half = glm::mix(from, to, t) / 2;
            return std::pair{c - Vec2(half, 0), c + Vec2(half, 0)};
        });
    };
}

StepAction parseTwist(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with center, radius, degrees and seconds"), {"center", "radius", "degrees", "seconds"},
             what);
    const FlowTarget center = readPoint(member(arg, "center", what), what + " center");
    const float radius = float(readNumberIn(member(arg, "radius", what), what + " radius", 0, kMaxFlowPixels));
    // The range allows whole turns, up to ten either way: 720 turns the fingers round twice, where
    // an angle cut to one turn would leave them still.
    const float degrees = float(readNumberIn(member(arg, "degrees", what), what + " degrees", -3600, 3600));
    const double seconds = optionalSeconds(arg, "seconds", 0.5, what);
    return [center, radius, degrees, seconds](FlowRun& run) {
        const Vec2 c = lookUp(center, run.app).point;
        // counter-clockwise on the screen for positive degrees
        return twoFingers(run.app, seconds, [&](float t) {
            const float a = degrees * t * kDegToRad;
            // The fingers sit at opposite ends of a diameter, level at the start and 2 * radius
            // apart throughout. For 90 degrees they stand at 45 when half the time has passed.
            const Vec2 arm = radius * Vec2(std::cos(a), std::sin(a));
            return std::pair{c - arm, c + arm};
        });
    };
}

// One part of a gesture per step: a finger put down stays down until a later step lifts it, so
// other steps can run in between. Tap, long press, swipe and drag use finger 0, pinch and twist
// use 0 and 1, so a finger held across one of those needs a different number.
StepAction parseTouch(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with finger and one of down, moveTo, up"), {"finger", "down", "moveTo", "up", "seconds"},
             what);
    const int finger = int(readCount(member(arg, "finger", what), what + " finger", 9));
    // Counted rather than tested in turn, so that none and several are refused alike.
    const int actions = int(arg["down"].IsDefined()) + int(arg["moveTo"].IsDefined()) + int(arg["up"].IsDefined());
    if (actions != 1) syntaxError(arg, what + ": expected exactly one of down, moveTo, up");
    if (arg["up"].IsDefined()) {
        // up carries no data, so false would have no meaning and is refused while the flow is
        // being read.
        if (!readBool(arg["up"], what + " up")) syntaxError(arg["up"], what + ": up takes true");
        return [finger](FlowRun& run) {
            // Whether the finger is down depends on the steps before this one, so it is checked at
            // run time and reported as a failed step, not as a syntax error.
            if (!isDown(run.app, finger)) return "finger " + std::to_string(finger) + " is not down";
            run.app.input().touchUp(finger);
            run.app.frame();
            return std::string();
        };
    }
    if (arg["down"].IsDefined()) {
        const FlowTarget at = readPoint(arg["down"], what + " down");
        return [finger, at](FlowRun& run) {
            const TargetLookup down = lookUp(at, run.app);
            if (!down.failure.empty()) return down.failure;
            run.app.input().touchDown(finger, down.point);
            run.app.frame();
            return std::string();
        };
    }
    const FlowTarget to = readPoint(arg["moveTo"], what + " moveTo");
    const double seconds = optionalSeconds(arg, "seconds", 0, what);
    return [finger, to, seconds](FlowRun& run) {
        const DeviceState::Contact* contact = isDown(run.app, finger);
        if (!contact) return "finger " + std::to_string(finger) + " is not down";
        const TargetLookup target = lookUp(to, run.app);
        if (!target.failure.empty()) return target.failure;
        // The move starts where the finger is now, wherever earlier steps left it. The position is
        // copied because the moves below change the contact that the pointer leads to.
        const Vec2 from = contact->position, end = target.point;
        // With the default of zero seconds there is still one move, at t = 1, so the finger jumps
        // to its end in a single frame.
        const long long n = std::max(1LL, run.app.framesFor(seconds));
        for (long long i = 1; i <= n; ++i) {
            run.app.input().moveTouch(finger, glm::mix(from, end, float(i) / float(n)));
            run.app.frame();
        }
        return std::string();
    };
}

// Shared by pressKey, holdKey and releaseKey through the two flags. Press and release each get a
// frame, so a full key press is seen as down in one frame and up in the next; with press alone the
// key stays down until a releaseKey step.
StepAction parseKey(const YAML::Node& arg, const std::string& what, bool press, bool release) {
    const std::string key = keyName(readText(required(arg, what, "a key name such as back"), what));
    return [key, press, release](FlowRun& run) {
        if (press) {
            run.app.input().pressKey(key);
            run.app.frame();
        }
        if (release) {
            run.app.input().releaseKey(key);
            run.app.frame();
        }
        return std::string();
    };
}

StepAction parseWait(const YAML::Node& arg, const std::string& what) {
    const double seconds = readSeconds(required(arg, what, "seconds"), what);
    return [seconds](FlowRun& run) {
        // A wait of 0 runs no frame, while any time above zero runs at least one.
        run.app.frames(run.app.framesFor(seconds));
        return std::string();
    };
}

StepAction parseWaitFrames(const YAML::Node& arg, const std::string& what) {
    const long long n = readCount(required(arg, what, "a number of frames"), what, kMaxFlowFrames);
    return [n](FlowRun& run) {
        run.app.frames(n);
        return std::string();
    };
}

StepAction parseWaitUntil(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with visible or notVisible, and timeout"), {"visible", "notVisible", "timeout"}, what);
    const bool wantVisible = arg["visible"].IsDefined();
    // The two are equal both when neither key is given and when both are, so one comparison
    // refuses the two mistakes.
    if (wantVisible == arg["notVisible"].IsDefined()) syntaxError(arg, what + ": expected one of visible, notVisible");
    const YAML::Node targetNode = wantVisible ? arg["visible"] : arg["notVisible"];
    if (targetNode.IsMap())
        onlyKeys(targetNode, wantVisible ? std::initializer_list<const char*>{"text", "id", "path", "index"}
                                         : std::initializer_list<const char*>{"text", "id", "path", "index", "absent"},
                 what);
    // as assertNotVisible: waiting for a text to go that no label has when the wait starts is a mistake
    const bool mayBeAbsent = targetNode.IsMap() && targetNode["absent"].IsDefined() && readBool(targetNode["absent"], what + " absent");
    // absent merely switches off the check for a text that no label has, so it would have no
    // effect on a target without text.
    if (mayBeAbsent && !targetNode["text"].IsDefined()) syntaxError(targetNode["absent"], what + ": absent goes with text");
    const FlowTarget target = readTarget(targetNode, what, false);
    const double timeout = optionalSeconds(arg, "timeout", 5.0, what);
    return [target, wantVisible, mayBeAbsent, timeout](FlowRun& run) {
        const long long limit = run.app.framesFor(timeout);
        std::string failure;
        // The target is looked up before each frame and once more after the last: 5 s at 60 fps
        // allows 300 frames and 301 lookups. A timeout of 0 tests once and runs nothing.
        for (long long n = 0;; ++n) {
            const TargetLookup found = lookUp(target, run.app);
            // Tested on the first lookup alone: a text that disappears during the wait is just
            // what notVisible waits for.
            if (n == 0 && !wantVisible && found.noSuchText && !mayBeAbsent) return found.failure;
            failure = found.failure;
            // An empty failure means the target is visible, so this one comparison ends the wait
            // for both visible and notVisible.
            if (failure.empty() == wantVisible) return std::string();
            if (n >= limit) break;
            // After a quit, frame does nothing and the screen cannot change any more, so waiting
            // on would merely hide the real reason behind a timeout message.
            if (run.app.hasQuit()) return std::string("the app has quit");
            run.app.frame();
        }
        // %g keeps the message short: 5 is printed as 5, and 0.5 as 0.5, without trailing zeros.
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", timeout);
        return wantVisible ? target.describe() + " still not visible after " + seconds + " s: " + failure
                           : target.describe() + " still visible after " + seconds + " s";
    };
}

StepAction parseSetDevice(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with orientation, acceleration, attitude or rotationRate"),
             {"orientation", "acceleration", "attitude", "rotationRate"}, what);
    std::optional<DeviceOrientation> orientation;
    if (const YAML::Node o = arg["orientation"]; o.IsDefined()) {
        const std::string name = readText(o, what + " orientation");
        // Walks the enum by number from 0, so it relies on FaceDown being the last value and on
        // there being no gaps. A new orientation placed after FaceDown would not be found by name.
        for (int i = 0; i <= int(DeviceOrientation::FaceDown); ++i)
            if (name == deviceOrientationName(DeviceOrientation(i))) orientation = DeviceOrientation(i);
        if (!orientation)
            syntaxError(o, what + " orientation: expected Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, "
                                  "FaceDown or Unknown, got " + shown(o));
    }
    std::optional<Vec3> acceleration, rotationRate;
    std::optional<Quat> attitude;
    // in g, and degrees per second: a phone's sensors read far less
    if (arg["acceleration"].IsDefined()) acceleration = readVec3(arg["acceleration"], what + " acceleration", 100);
    if (arg["attitude"].IsDefined()) attitude = readQuat(arg["attitude"], what + " attitude");
    if (arg["rotationRate"].IsDefined()) rotationRate = readVec3(arg["rotationRate"], what + " rotationRate", 36000);
    return [=](FlowRun& run) {
        // Values the step does not name are left as they are by the assignments below, so readings
        // set by an earlier setDevice step are not cleared here.
        ScriptedInputSource& in = run.app.input();
        if (orientation) in.setOrientation(*orientation);
        // what the flow names wins over what the phone's pose implies
        if (acceleration) in.state.acceleration = *acceleration;
        if (attitude) in.state.attitude = *attitude;
        // Flows give degrees per second and the device state holds radians: 180 becomes about
        // 3.14.
        if (rotationRate) in.state.rotationRate = *rotationRate * kDegToRad;
        run.app.frame();
        return std::string();
    };
}

// As a file dragged from the desktop onto the window: handed to the app, which takes it where it can.
StepAction parseDropFile(const YAML::Node& arg, const std::string& what) {
    const std::string file = readText(required(arg, what, "a file's path"), what);
    return [file](FlowRun& run) {
        // The file is looked for when the step runs, so a missing one fails this step and not the
        // reading of the flow.
        const std::filesystem::path found = findFlowPath(run.flowFolder, file);
        if (found.empty()) return "no file " + file + " next to the flow file or in the project";
        handFileToApp(found.string());
        // One frame, so the app has a chance to take the file before the next step looks at the
        // result.
        run.app.frame();
        return std::string();
    };
}

StepAction parseMovePhone(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with position, yaw, pitch and seconds"), {"position", "yaw", "pitch", "seconds"}, what);
    // Parts the step leaves out keep the defaults of a new PhonePose and not the phone's present
    // pose: a step with yaw alone also sends the phone to the default position and pitch.
    PhonePose pose;
    // metres from the room's middle: the simulated room is a few metres across
    if (arg["position"].IsDefined()) pose.position = readVec3(arg["position"], what + " position", 1000);
    if (arg["yaw"].IsDefined()) pose.yawDegrees = float(readNumberIn(arg["yaw"], what + " yaw", -3600, 3600));
    if (arg["pitch"].IsDefined()) pose.pitchDegrees = float(readNumberIn(arg["pitch"], what + " pitch", -90, 90));
    // Without seconds the phone jumps to the pose, and the app still runs one frame there.
    const double seconds = optionalSeconds(arg, "seconds", 0, what);
    return [pose, seconds](FlowRun& run) {
        run.app.movePhone(pose, seconds);
        return std::string();
    };
}

} // namespace

const std::vector<StepKind>& appStepKinds() {
    // The one place that ties step names to the parse functions above, which are local to this
    // source; a new step cannot be reached until it has a row here. The table is built on the
    // first call and lives until the program ends, so the returned reference stays valid.
    static const std::vector<StepKind> kinds = {
        {"launch", Needs::Nothing, parseLaunch},
        {"relaunch", Needs::App, parseLaunch},
        {"tapOn", Needs::RunningApp, parseTapOn},
        {"longPressOn", Needs::RunningApp, parseLongPressOn},
        {"swipe", Needs::RunningApp, parseSwipe},
        {"drag", Needs::RunningApp, parseDrag},
        {"pinch", Needs::RunningApp, parsePinch},
        {"twist", Needs::RunningApp, parseTwist},
        {"touch", Needs::RunningApp, parseTouch},
        {"pressKey", Needs::RunningApp, [](auto& a, auto& w) { return parseKey(a, w, true, true); }},
        {"holdKey", Needs::RunningApp, [](auto& a, auto& w) { return parseKey(a, w, true, false); }},
        {"releaseKey", Needs::RunningApp, [](auto& a, auto& w) { return parseKey(a, w, false, true); }},
        {"wait", Needs::RunningApp, parseWait},
        {"waitFrames", Needs::RunningApp, parseWaitFrames},
        {"waitUntil", Needs::RunningApp, parseWaitUntil},
        {"setDevice", Needs::RunningApp, parseSetDevice},
        {"movePhone", Needs::RunningApp, parseMovePhone},
        {"dropFile", Needs::RunningApp, parseDropFile},
    };
    return kinds;
}

} // namespace ds
