/*
 * Forks a child that plays random gestures into a headless engine, while the parent reads its
 * report lines from a pipe and prints a summary. In the child, each frame first lets Gestures
 * change the scripted input, then steps the engine; after a quit a new engine and scene are built,
 * while the random sequence and the frame count carry on. Lines are sent as things happen, so
 * those written before a crash still arrive. The parent calls the run finished only with both a
 * done line and exit code 0.
 */
#include "player/Monkey.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/events/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Graphics.h"
#include "platform/scene/SceneManager.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ds {
namespace {

constexpr size_t kErrorLinesShown = 5;

// From /proc/self/status, in KiB: "VmRSS:" now, "VmHWM:" the peak.
long statusKb(const char* field) {
    // atol skips the blanks after the field name and stops at the unit, so "VmRSS:   2048 kB"
    // gives 2048. The result is 0 when the file or the field is absent.
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field)) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Random gestures one after another, each over some frames; its last frame lets go of everything.
class Gestures {
public:
    explicit Gestures(unsigned seed) : random_(seed) {}

    // Needed before the first nextFrame and again for each new source. Zeroing the steps drops a
    // gesture cut short by a quit, so its remaining moves don't reach the new app; random_ is left
    // alone, so the sequence goes on rather than repeating.
    void attach(ScriptedInputSource& input) {
        input_ = &input;
        step_ = length_ = 0;
    }

    void nextFrame() {
        if (step_ >= length_) begin();
        // With length_ 5, steps 0 to 3 act at t = 0, 1/3, 2/3 and 1, and step 4 lets go. Length 2
        // would divide by zero, hence the fixed 0; length 1 only lets go.
        if (step_ + 1 == length_) letGo();
        else act(length_ > 2 ? float(step_) / float(length_ - 2) : 0.0f);
        ++step_;
    }

private:
    enum class Kind { Tap, Drag, Pinch, Twist, Back, Motion, Idle };

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    Vec2 onScreen() {
        return {uniform(0, float(input_->state.screenWidth)), uniform(0, float(input_->state.screenHeight))};
    }

    void begin() {
        // Repeats are weights: a tap comes up 4 times in 11, a drag twice, the others once each.
        static constexpr Kind kinds[] = {Kind::Tap, Kind::Tap, Kind::Tap, Kind::Tap, Kind::Drag, Kind::Drag,
                                         Kind::Pinch, Kind::Twist, Kind::Back, Kind::Motion, Kind::Idle};
        kind_ = kinds[between(0, int(std::size(kinds)) - 1)];
        // These are drawn for every kind, used or not. Adding, removing or reordering a draw
        // changes everything a given seed plays afterwards.
        from_ = onScreen();
        to_ = onScreen();
        radius_ = {uniform(20, 400), uniform(20, 400)};
        angle_ = {uniform(0, 6.283f), uniform(-3.2f, 3.2f)};
        switch (kind_) {
        case Kind::Tap: length_ = between(2, 4); break;
        case Kind::Back: length_ = 2; break;
        case Kind::Idle: length_ = between(1, 10); break;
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
            // The fingers sit opposite each other around from_. A pinch changes only the radius:
            // from 100 to 300, t = 0.5 gives 200, so the fingers are 400 apart. A twist keeps
            // radius_.x and turns from angle_.x by angle_.y in all.
            const float r = kind_ == Kind::Pinch ? glm::mix(radius_.x, radius_.y, t) : radius_.x;
            const float a = angle_.x + (kind_ == Kind::Twist ? angle_.y * t : 0.0f);
            const Vec2 offset(std::cos(a) * r, std::sin(a) * r);
            input_->touchDown(0, from_ + offset);
            input_->touchDown(1, from_ - offset);
            break;
        }
        case Kind::Back: input_->pressKey("escape"); break;
        case Kind::Motion: {
            DeviceState& s = input_->state;
            if (t == 0)
                s.orientation = std::array{DeviceOrientation::Portrait, DeviceOrientation::LandscapeLeft,
                                           DeviceOrientation::LandscapeRight, DeviceOrientation::FaceUp,
                                           DeviceOrientation::PortraitUpsideDown}[size_t(between(0, 4))];
            s.rotationRate = {uniform(-2, 2), uniform(-2, 2), uniform(-2, 2)};
            // Each turn builds on the last attitude; normalizing keeps rounding from pulling the
            // quaternion off unit length over a long run.
            s.attitude = glm::normalize(s.attitude * euler(Vec3(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3))));
            s.acceleration = glm::normalize(Vec3(uniform(-1, 1), uniform(-1, 0.2f), uniform(-1, 1)));
            break;
        }
        case Kind::Idle: break;
        }
    }

    void letGo() {
        const bool cancel = between(0, 9) == 0; // now and then the system takes the fingers away
        // Both fingers and the key are let go whatever the gesture was, so none is carried into
        // the next.
        for (int finger : {0, 1}) {
            if (cancel) input_->cancelTouch(finger);
            else input_->touchUp(finger);
        }
        input_->releaseKey("escape");
    }

    std::mt19937 random_;
    ScriptedInputSource* input_ = nullptr;
    Kind kind_ = Kind::Idle;
    int step_ = 0, length_ = 0;
    Vec2 from_{0, 0}, to_{0, 0}, radius_{0, 0}, angle_{0, 0};
};

bool loadScene(const std::string& scene) {
    const bool isFile = scene.find('/') != std::string::npos || scene.ends_with(".json");
    return isFile ? SceneManager::loadSceneFile(scene, SceneManager::When::Now)
                  : SceneManager::loadScene(scene, SceneManager::When::Now);
}

// The child: plays the frames, starting the app again whenever it quits, and tells the parent
// through `report` as it goes ("progress F RSS", "error LINE", "done F RSS PEAK ERRORS STARTS").
[[noreturn]] void play(const DeviceProfile& device, const MonkeyOptions& options, int report) {
    setStderrLogging(false);
    auto say = [report](const std::string& line) {
        const std::string text = line + "\n";
        if (::write(report, text.data(), text.size()) < 0) _exit(3);
    };
    size_t errors = 0;
    // Counts every error but sends only the first five lines; the full count goes out with the
    // done line.
    addLogSink([&](const LogEntry& e) {
        if (e.level != LogLevel::Error) return;
        if (errors++ < kErrorLinesShown) say("error " + e.line());
    });
    Gestures gestures(options.seed);
    // About 20 progress reports a run: 10000 frames give one every 500. The floor of 1 keeps runs
    // under 20 frames from a modulo by zero.
    const long long every = std::max(1LL, options.frames / 20);
    long long frame = 0;
    int starts = 0;
    while (frame < options.frames) {
        // Declared first, so destroyed last: graphics, input and events are built on it and go
        // before it on each restart.
        Engine engine;
        ++starts;
        if (!loadScene(options.scene)) break;
        GraphicsOptions g;
        g.screenWidth = device.screenWidth;
        g.screenHeight = device.screenHeight;
        const std::unique_ptr<Graphics> graphics = Graphics::start(engine, g);
        auto source = std::make_unique<ScriptedInputSource>();
        source->state = initialDeviceState(device);
        gestures.attach(*source);
        Input input(engine, std::move(source));
        EventSystem events(engine);
        while (frame < options.frames && !engine.quitRequested()) {
            gestures.nextFrame();
            engine.step();
            if (++frame % every == 0) say("progress " + std::to_string(frame) + " " + std::to_string(statusKb("VmRSS:")));
        }
    }
    say("done " + std::to_string(frame) + " " + std::to_string(statusKb("VmRSS:")) + " " +
        std::to_string(statusKb("VmHWM:")) + " " + std::to_string(errors) + " " + std::to_string(starts));
    _exit(0); // the parent reports; nothing of this process needs tearing down
}

std::string megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(kb) / 1024.0);
    return text;
}

} // namespace

int runMonkey(const DeviceProfile& device, const MonkeyOptions& options, std::ostream& out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        out << "monkey: cannot make a pipe to the run\n";
        return 1;
    }
    out.flush(); // the child must not write out what is buffered here a second time
    const pid_t child = ::fork();
    if (child < 0) {
        out << "monkey: cannot start the run\n";
        return 1;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        play(device, options, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    // Ends at 0 bytes, which comes once every write end is closed, so the parent's own copy has to
    // be closed first. Reading comes before waitpid because a child blocked on a full pipe would
    // never exit. An interrupted read is tried again.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) text.append(buffer, size_t(n));
        else if (errno != EINTR) break;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);

    // -1 marks what has not arrived: frames until a done line, earlyFrame until the first progress
    // report at or past a tenth of the run. For 10000 frames that is the report at 1000.
    long long lastFrame = 0, frames = -1, earlyFrame = -1;
    long earlyKb = 0, lastKb = 0, endKb = 0, peakKb = 0, errors = 0, starts = 0;
    std::vector<std::string> errorLines;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "progress") {
            words >> lastFrame >> lastKb;
            // memory after the first tenth, once start-up has settled, against the end
            if (earlyFrame < 0 && lastFrame * 10 >= options.frames) earlyFrame = lastFrame, earlyKb = lastKb;
        } else if (kind == "error") {
            errorLines.push_back(line.substr(6));
        } else if (kind == "done") {
            words >> frames >> endKb >> peakKb >> errors >> starts;
        }
    }
    const bool finished = frames >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out << "monkey: scene " << options.scene << ", seed " << options.seed << ", " << options.frames << " frames on "
        << (device.name.empty() ? std::string("the device") : device.name) << "\n";
    if (finished) {
        out << "monkey: crashes: none; " << frames << " frames played"
            << (frames < options.frames ? " (then the scene could not be loaded)" : "") << "\n";
    } else {
        out << "monkey: CRASH: ";
        if (WIFSIGNALED(status)) out << "signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status)) << ")";
        else out << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // lastFrame is the last one reported: with reports every 500 frames, a crash in frame 1234
        // reads as after frame 1000.
        out << " after frame " << lastFrame << " (seed " << options.seed << ")\n";
    }
    // The total travels only in the done line; without it the lines received are counted, five at
    // most.
    if (!finished) errors = long(errorLines.size());
    out << "monkey: error lines: " << errors << "\n";
    for (const std::string& e : errorLines) out << "  " << e << "\n";
    if (finished) out << "monkey: app starts: " << starts << "\n";
    if (finished && earlyFrame > 0)
        out << "monkey: memory: " << megabytes(earlyKb) << " at frame " << earlyFrame << ", " << megabytes(endKb)
            << " at the end; peak " << megabytes(peakKb) << "\n";
    return finished && errors == 0 ? 0 : 1;
}

} // namespace ds
