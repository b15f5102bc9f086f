/*
 * Plays seeded random input on a scene in a child process and turns what the child says into a
 * report. runMonkey starts this same executable through startRun, with kRunFlag and a fixed list
 * of arguments; playMonkeyRun unpacks them and play drives the app frame by frame with Gestures.
 * The child writes one text line per event to its stdout, a pipe, which the parent reads to its
 * end before it collects the exit status. Both sides must agree by hand on two orders:
 * runArguments with the argv indices in playMonkeyRun, and the words play writes with those
 * runMonkey parses.
 */
#include "player/Monkey.h"

#include "flow/FlowApp.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Application.h"
#include "player/MonkeyInvariants.h"
#include "player/ProcessMemory.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn, so the run gets the environment of this process.
extern char** environ;

namespace ds {
namespace {

// Caps the error lines sent to the parent, not the count: the sixth error is counted but its text
// is not sent.
constexpr size_t kErrorLinesShown = 5;

// Random gestures one after another, each over some frames; its last frame lets go of everything.
class Gestures {
public:
    explicit Gestures(unsigned seed) : random_(seed) {}

    // Needed before the first nextFrame and after each launch. Equal step and length make the next
    // frame begin a new gesture, so one cut short by a quit is dropped; the random sequence goes
    // on where it was.
    void attach(ScriptedInputSource& input) {
        input_ = &input;
        step_ = length_ = 0;
    }

    // Feeds the next frame's input; true when it is the first frame of a new action.
    bool nextFrame() {
        const bool starts = step_ >= length_;
        if (starts) begin();
        // A gesture of 4 frames acts at t = 0, 0.5 and 1 and lets go on the fourth. One of 2
        // frames acts once, at t = 0; the length test keeps that case from dividing zero by zero.
        // One of 1 frame, which only Idle can draw, lets go straight away.
        if (step_ + 1 == length_) letGo();
        else act(length_ > 2 ? float(step_) / float(length_ - 2) : 0.0f);
        ++step_;
        return starts;
    }
    bool actionEnded() const { return step_ >= length_; } // the frame just fed was its last
    bool backPress() const { return kind_ == Kind::Back; }

    // The action under way, for a report: "a tap at (x, y)" in screenshot pixels.
    std::string describe() const {
        // Touches count y from the bottom and the report from the top, hence the flip: on a screen
        // 2000 high, y = 500 is reported as 1500.
        auto at = [this](Vec2 p) {
            return '(' + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(input_->state.screenHeight - p.y)) + ')';
        };
        const std::string frames = " over " + std::to_string(length_) + " frames";
        switch (kind_) {
        case Kind::Tap: return "a tap at " + at(from_);
        case Kind::Drag: return "a drag from " + at(from_) + " to " + at(to_) + frames;
        case Kind::Pinch: return "a pinch about " + at(from_) + frames;
        case Kind::Twist: return "a twist about " + at(from_) + frames;
        // The key goes up in the last frame, so a length of 4 is a press held for 3.
        case Kind::Back: return "a back press held " + std::to_string(length_ - 1) + " frame(s)";
        case Kind::Motion: return "a device motion" + frames;
        case Kind::Idle: return "nothing" + frames;
        }
        return {};
    }

private:
    enum class Kind { Tap, Drag, Pinch, Twist, Back, Motion, Idle };

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    // Both ends are included, so a pick from a list has to end at its size less one.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    Vec2 onScreen() {
        // Values in braces are evaluated left to right, so x is drawn before y and a seed keeps
        // giving the same points.
        return {uniform(0, float(input_->state.screenWidth)), uniform(0, float(input_->state.screenHeight))};
    }

    void begin() {
        // Repeats are the weights: of 11 entries 4 are taps and 2 are drags, the rest 1 each.
        // Changing the list changes what each seed plays.
        static constexpr Kind kinds[] = {Kind::Tap, Kind::Tap, Kind::Tap, Kind::Tap, Kind::Drag, Kind::Drag,
                                         Kind::Pinch, Kind::Twist, Kind::Back, Kind::Motion, Kind::Idle};
        kind_ = kinds[between(0, int(std::size(kinds)) - 1)];
        // Points, radii and angles are drawn for every kind, used or not, so the number of draws
        // up to the length does not depend on the kind.
        from_ = onScreen();
        to_ = onScreen();
        // In pixels: a pinch goes from x to y, a twist stays at x.
        radius_ = {uniform(20, 400), uniform(20, 400)};
        // In radians: x is the starting angle, anywhere in a full turn, and y how far a twist
        // turns, up to about half a turn either way.
        angle_ = {uniform(0, 6.283f), uniform(-3.2f, 3.2f)};
        switch (kind_) {
        case Kind::Tap: length_ = between(2, 4); break;
        case Kind::Back: length_ = between(2, 9); break; // a short press or one held a while
        case Kind::Idle: length_ = between(1, 10); break;
        // Drag, pinch, twist and motion: 3 to 29 frames of movement and the one that lets go.
        default: length_ = between(4, 30); break;
        }
        step_ = 0;
    }

    // t runs from 0 at the gesture's first frame to 1 at the one before it lets go.
    void act(float t) {
        switch (kind_) {
        case Kind::Tap: input_->touchDown(0, from_); break;
        case Kind::Drag:
            input_->touchDown(0, from_); // a finger already down just moves
            input_->moveTouch(0, glm::mix(from_, to_, t));
            break;
        case Kind::Pinch:
        case Kind::Twist: {
            // A pinch from radius 100 to 300 stands at 200 when t = 0.5; a twist keeps its radius
            // and changes the angle instead.
            const float r = kind_ == Kind::Pinch ? glm::mix(radius_.x, radius_.y, t) : radius_.x;
            const float a = angle_.x + (kind_ == Kind::Twist ? angle_.y * t : 0.0f);
            const Vec2 offset(std::cos(a) * r, std::sin(a) * r);
            // The fingers sit opposite each other about from_. Only the centre is sure to be on
            // the screen; with a radius of up to 400 a finger may land outside it.
            input_->touchDown(0, from_ + offset);
            input_->touchDown(1, from_ - offset);
            break;
        }
        case Kind::Back: input_->pressKey("escape"); break;
        case Kind::Motion: {
            DeviceState& s = input_->state;
            // The orientation is chosen once per motion, in its first frame, while the readings
            // below are drawn anew each frame. letGo does not reset any of them.
            if (t == 0)
                s.orientation = std::array{DeviceOrientation::Portrait, DeviceOrientation::LandscapeLeft,
                                           DeviceOrientation::LandscapeRight, DeviceOrientation::FaceUp,
                                           DeviceOrientation::PortraitUpsideDown}[size_t(between(0, 4))];
            s.rotationRate = {uniform(-2, 2), uniform(-2, 2), uniform(-2, 2)};
            // Each small turn is applied to the attitude already there, so turns add up over
            // frames and gestures; normalising keeps rounding from building up in the quaternion.
            s.attitude = glm::normalize(s.attitude * euler(Vec3(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3))));
            s.acceleration = glm::normalize(Vec3(uniform(-1, 1), uniform(-1, 0.2f), uniform(-1, 1)));
            break;
        }
        case Kind::Idle: break;
        }
    }

    // Ends any kind of gesture the same way, with both fingers and the key, so no press is carried
    // into the next one.
    void letGo() {
        // One chance in ten, for both fingers together. The draw is made even when no finger is in
        // use, so it is part of every gesture's share of the random sequence.
        const bool cancel = between(0, 9) == 0; // now and then the system takes the fingers away
        for (int finger : {0, 1}) {
            if (cancel) input_->cancelTouch(finger);
            else input_->touchUp(finger);
        }
        input_->releaseKey("escape");
    }

    std::mt19937 random_;
    // Borrowed from the app; null until attach, and describe and nextFrame both need it.
    ScriptedInputSource* input_ = nullptr;
    Kind kind_ = Kind::Idle;
    // step_ is the next frame to feed, counted from 0; the gesture is over once it reaches
    // length_.
    int step_ = 0, length_ = 0;
    Vec2 from_{0, 0}, to_{0, 0}, radius_{0, 0}, angle_{0, 0};
};

std::string megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(kb) / 1024.0);
    return text;
}

// startRun passes it as the first argument and isMonkeyRun looks for it there.
constexpr const char* kRunFlag = "--monkey-run";

// The run's arguments after the flag, in this order; the application set-up goes along, since the
// run is a new process.
std::vector<std::string> runArguments(const MonkeyOptions& o) {
    // These 11 values become argv[2] to argv[12]; with the program and the flag that makes the 13
    // playMonkeyRun insists on. An empty value still takes its place, so nothing after it shifts.
    // A new value needs its index and the count changed there too.
    const ApplicationSetup& app = Application::current();
    return {o.scene, o.device, std::to_string(o.frames), std::to_string(o.seed), o.invariants ? "1" : "0", o.artifacts,
            app.persistentDataPath, app.expansionFile, app.packagedFolder, app.installFolder,
            AssetLibrary::global().overlay().string()};
}

// The run: plays the frames, starting the app again whenever it quits, and tells the parent on
// stdout as it goes ("progress F RSS", "error LINE", "breach F TEXT", "artifact PATH",
// "done F RSS PEAK ERRORS STARTS").
int play(const MonkeyOptions& options) {
    // Each line goes out in a write of its own with no buffer in between, so what was said before
    // a crash still reaches the parent. If the write fails, the process ends at once with code 3.
    auto say = [](const std::string& line) {
        const std::string text = line + "\n";
        if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) _exit(3);
    };
    std::string why;
    const std::shared_ptr<DeviceProfile> device = findDeviceProfile(options.device, why);
    if (!device) {
        // A "fail" line with exit code 0 and no "done" line tells the parent that nothing was
        // played, which it keeps apart from a crash.
        say("fail the device profile " + options.device + ": " + why);
        return 0;
    }
    const std::filesystem::path scene = SceneManager::sceneFileOf(options.scene, why);
    if (scene.empty()) {
        say("fail no scene " + options.scene + ": " + why);
        return 0;
    }

    size_t errors = 0;
    std::string firstError; // for the invariants: any error line is a breach
    // Installed before the app is made, so errors from its construction and launch count as well.
    addLogSink([&](const LogEntry& e) {
        if (e.level != LogLevel::Error) return;
        if (errors++ < kErrorLinesShown) say("error " + e.line());
        if (firstError.empty()) firstError = e.line();
    });
    FlowApp app({.scene = scene, .device = device, .dataFolder = Application::current().persistentDataPath});
    // Made once for the whole run: a restart of the app goes on with the sequence and does not
    // replay it from the seed.
    Gestures gestures(options.seed);
    MainInvariants invariants;
    // a thousand samples of memory: with fewer, which screen happens to be up when one is taken
    // outweighs any growth between the first and the last tenth
    const long long every = std::max(1LL, options.frames / 1000);
    long long frame = 0;
    int starts = 0;
    std::string breach, action;
    while (frame < options.frames && breach.empty()) {
        // True before the first frame and after each quit; a launch uses up no frame of the count.
        if (!app.launched() || app.hasQuit()) {
            ++starts;
            if (const std::string error = app.launch(); !error.empty()) {
                say("fail " + error);
                // Leaves only the loop: the "done" line still follows, with the frames played so
                // far.
                break;
            }
            // Checked at the first start only, since later starts open the same scene.
            if (options.invariants && starts == 1)
                if (const std::string missing = MainInvariants::missingParts(app.scene()); !missing.empty()) {
                    say("fail the scene has no parts the invariants look at: " + missing);
                    break;
                }
            gestures.attach(app.input());
        }
        // Input goes in before the frame that plays it, and actionBegins looks at the scene before
        // the press can change it. nextFrame stands first in the condition because it has to run
        // on every frame, with or without the invariants.
        if (gestures.nextFrame() && options.invariants) invariants.actionBegins(app.scene(), gestures.backPress());
        app.frame();
        ++frame;
        if (options.invariants) {
            action = gestures.describe();
            // The first breach found is kept: an error line comes before a wrong quit, and the
            // checks on the whole screen wait for the gesture's last frame.
            if (!firstError.empty()) breach = "(c) an error line: " + firstError;
            if (breach.empty()) breach = invariants.afterFrame(app);
            if (breach.empty() && gestures.actionEnded()) breach = invariants.afterAction(app);
        }
        // 10000 frames give a line every 10th frame, 500 frames one for each.
        if (frame % every == 0) say("progress " + std::to_string(frame) + " " + std::to_string(statusKb("VmRSS:")));
    }
    if (!breach.empty()) {
        say("breach " + std::to_string(frame) + " " + breach + "; the action: " + action);
        const std::filesystem::path base = std::filesystem::path(options.artifacts) /
                                           ("monkey-" + scene.stem().string() + "-seed" + std::to_string(options.seed) +
                                            "-frame" + std::to_string(frame));
        // Passed so that a folder that cannot be made does not throw; the picture and the dump
        // below report their own errors.
        std::error_code ec;
        std::filesystem::create_directories(options.artifacts, ec);
        if (const std::string error = app.screenshot(base.string() + ".png"); error.empty()) say("artifact " + base.string() + ".png");
        else say("artifact none: " + error);
        std::string error;
        if (writeSceneDump(app.scene(), base.string() + ".json", &error)) say("artifact " + base.string() + ".json");
        else say("artifact none: " + error);
    }
    // The parent reads these five numbers by position: frames, resident memory now, its peak,
    // errors, starts.
    say("done " + std::to_string(frame) + " " + std::to_string(statusKb("VmRSS:")) + " " + std::to_string(statusKb("VmHWM:")) +
        " " + std::to_string(errors) + " " + std::to_string(starts));
    // Zero even after a breach, since the parent takes any other exit code for a crash.
    return 0;
}

// Starts this program as the run, its stdout a pipe; -1 when it cannot.
pid_t startRun(const MonkeyOptions& options, int& readEnd) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its stdout
    // does not inherit the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> args{"/proc/self/exe", kRunFlag};
    for (std::string& a : runArguments(options)) args.push_back(std::move(a));
    // The pointers are taken only once args is complete: a later push_back could move the strings
    // and leave them dangling.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t child = -1;
    // Returns the error number itself instead of setting errno.
    const int error = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        return -1;
    }
    // The caller now owns this end and has to close it and wait for the child.
    readEnd = fds[0];
    return child;
}

} // namespace

bool isMonkeyRun(int argc, char** argv) { return argc >= 2 && std::string_view(argv[1]) == kRunFlag; }

int playMonkeyRun(int argc, char** argv) {
    // The program, the flag and the 11 values of runArguments.
    if (argc != 13) {
        std::fprintf(stderr, "doorsight: %s is started by the monkey command, with its own arguments\n", kRunFlag);
        return 2;
    }
    // Only stdout is redirected, so stderr is shared with the parent; error lines travel through
    // the sink in play instead.
    setStderrLogging(false);
    MonkeyOptions o;
    o.scene = argv[2];
    o.device = argv[3];
    o.frames = std::atoll(argv[4]);
    o.seed = unsigned(std::strtoul(argv[5], nullptr, 10));
    o.invariants = std::string_view(argv[6]) == "1";
    o.artifacts = argv[7];
    // Has to come before play, which takes the app's data folder from this set-up.
    Application::setup({.persistentDataPath = argv[8], .expansionFile = argv[9], .packagedFolder = argv[10],
                        .installFolder = argv[11], .headless = true});
    AssetLibrary::global().setOverlay(argv[12]);
    return play(o);
}

int runMonkey(const MonkeyOptions& options, std::ostream& out) {
    out << "monkey: scene " << options.scene << ", seed " << options.seed << ", " << options.frames << " frames on "
        << options.device << (options.invariants ? ", with the invariants" : "") << "\n";
    // Shows the heading now, as nothing more is printed until the run has ended.
    out.flush();
    int readEnd = -1;
    const pid_t child = startRun(options, readEnd);
    if (child < 0) {
        out << "monkey: cannot start the run\n";
        return 1;
    }
    std::string text;
    char buffer[4096];
    // Reads to the end of the pipe before waiting: a child blocked on a full pipe would never
    // exit. The end comes only when all write ends are closed, which is why startRun closes its
    // own copy.
    for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) != 0;)
        if (n > 0) text.append(buffer, size_t(n));
        else if (errno != EINTR) break;
    ::close(readEnd);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    // frames stays -1 until a "done" line arrives, which marks a run that did not reach its end.
    long long lastFrame = 0, frames = -1;
    long lastKb = 0, endKb = 0, peakKb = 0, errors = 0, starts = 0;
    // resident memory over the first and the last tenth of the run: flat when they agree
    double firstKb = 0, finalKb = 0;
    int firstSamples = 0, finalSamples = 0;
    std::vector<std::string> errorLines, artifacts;
    std::string failure, breach;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        const std::string rest = line.size() > kind.size() ? line.substr(kind.size() + 1) : "";
        if (kind == "progress") {
            words >> lastFrame >> lastKb;
            // Of 10000 frames, samples up to frame 1000 count as the first tenth and those after
            // 9000 as the last.
            if (lastFrame * 10 <= options.frames) firstKb += double(lastKb), ++firstSamples;
            if (lastFrame * 10 > options.frames * 9) finalKb += double(lastKb), ++finalSamples;
        } else if (kind == "error") {
            errorLines.push_back(rest);
        } else if (kind == "fail") {
            failure = rest;
        } else if (kind == "breach") {
            words >> lastFrame;
            // "breach 42 (b) ..." leaves "42 (b) ..." in rest; the text starts after the first
            // space.
            breach = rest.substr(rest.find(' ') + 1);
        } else if (kind == "artifact") {
            artifacts.push_back(rest);
        } else if (kind == "done") {
            words >> frames >> endKb >> peakKb >> errors >> starts;
        }
    }
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Both are needed: a process can crash while shutting down after "done", or exit with 0
    // without having said it.
    const bool finished = frames >= 0 && exited;
    if (!failure.empty()) out << "monkey: stopped: " << failure << "\n";
    if (!failure.empty() && exited && frames < 0) return 1; // nothing was played
    if (finished) {
        out << "monkey: crashes: none; " << frames << " frames played"
            << (frames < options.frames && breach.empty() ? " (then the scene could not be loaded)" : "") << "\n";
    } else {
        out << "monkey: CRASH: ";
        if (WIFSIGNALED(status)) out << "signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status)) << ")";
        else out << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // Without a breach, this is the last progress line's frame, so the crash came somewhat
        // later: in a run of 10000, "after frame 4320" means before 4330 was reported.
        out << " after frame " << lastFrame << " (seed " << options.seed << ")\n";
    }
    if (!breach.empty()) {
        out << "monkey: BREACH at frame " << lastFrame << " (seed " << options.seed << "): " << breach << "\n";
        for (const std::string& a : artifacts) out << "monkey:   " << a << "\n";
    } else if (options.invariants && finished) {
        out << "monkey: invariants: held after every action\n";
    }
    // With no "done" line the total is unknown; the lines received stand in for it, at most
    // kErrorLinesShown.
    if (!finished) errors = long(errorLines.size());
    out << "monkey: error lines: " << errors << "\n";
    for (const std::string& e : errorLines) out << "  " << e << "\n";
    if (finished) out << "monkey: app starts: " << starts << "\n";
    // A run of fewer than 10 frames has no sample in its first tenth, and the averages would
    // divide by zero.
    if (finished && firstSamples > 0 && finalSamples > 0) {
        firstKb /= firstSamples;
        finalKb /= finalSamples;
        char change[32];
        // The sign is always printed: from 200000 to 210000 kB gives "+5.0%".
        std::snprintf(change, sizeof change, "%+.1f%%", 100 * (finalKb - firstKb) / firstKb);
        out << "monkey: memory: " << megabytes(long(firstKb)) << " over the first tenth, " << megabytes(long(finalKb))
            << " over the last (" << change << "), " << megabytes(endKb)
            << " at the end; peak " << megabytes(peakKb) << "\n";
    }
    return finished && errors == 0 && breach.empty() && failure.empty() ? 0 : 1;
}

} // namespace ds
