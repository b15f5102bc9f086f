#include "player/Monkey.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace ds {
namespace {

// Misbehaves on the frame it is told: logs an error, brings the process down or quits the app
// (once a run). "input" logs, once each, what the monkey did to the device.
class MonkeyTestProbe : public Component {
public:
    std::string fault = "none"; // none, error, crash, quit, input
    int frame = 5;

protected:
    void onUpdate() override {
        if (fault == "input") return noteInput();
        if (--frame != 0) return;
        if (fault == "error") logError("probe: something broke", this);
        if (fault == "crash") std::abort(); // a signal the sanitizers leave alone
        if (fault == "quit" && !quitOnce) quitOnce = true, Engine::current().quit();
    }

private:
    void noteInput() {
        const Input& in = Input::current();
        note(in.touchCount() == 1, "a finger");
        note(in.touchCount() == 2, "two fingers");
        note(in.keyDown("escape"), "the back key");
        note(in.acceleration() != Vec3(0, -1, 0), "the device move");
    }
    void note(bool happened, const std::string& what) {
        if (happened && noted.insert(what).second) logError("probe: saw " + what, this);
    }
    std::set<std::string> noted;
    static inline bool quitOnce = false; // in the monkey's process, across app starts
};

struct Case {
    const char* fault;
    int exitCode;
    std::vector<std::string> expected; // lines, or starts of lines, the report must have
};

TEST(Monkey, ReportsCrashesErrorLinesRestartsAndMemory) {
    TypeRegistry::global()
        .add<MonkeyTestProbe>("MonkeyTestProbe")
        .field("fault", &MonkeyTestProbe::fault)
        .field("frame", &MonkeyTestProbe::frame);
    test::TempDir dir;
    auto device = std::make_shared<DeviceProfile>();
    device->name = "test-phone";
    device->screenWidth = 270;
    device->screenHeight = 480;
    const Case cases[] = {
        {"none", 0, {"monkey: crashes: none; 60 frames played", "monkey: error lines: 0", "monkey: app starts: 1",
                     "monkey: memory: "}},
        {"error", 1, {"monkey: crashes: none; 60 frames played", "monkey: error lines: 1",
                      "  E doorsight: [Probe] probe: something broke"}},
        {"crash", 1, {"monkey: CRASH: signal 6 (Aborted) after frame ", "monkey: error lines: 0"}},
        // the app quits once, on its fifth frame; started again it plays out the rest
        {"quit", 0, {"monkey: crashes: none; 60 frames played", "monkey: app starts: 2"}},
        {"input", 1, {"  E doorsight: [Probe] probe: saw a finger", "  E doorsight: [Probe] probe: saw two fingers",
                      "  E doorsight: [Probe] probe: saw the back key", "  E doorsight: [Probe] probe: saw the device move"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string scene = dir / (std::string(c.fault) + ".json");
        std::ofstream(scene) << R"({"objects": [{"name": "Probe", "components": [{"type": "MonkeyTestProbe", "fault": ")"
                             << c.fault << R"("}]}]})";
        std::ostringstream out;
        const int code = runMonkey(*device, {.scene = scene, .frames = 60, .seed = 7}, out);
        EXPECT_EQ(code, c.exitCode) << out.str();
        const std::string report = out.str();
        EXPECT_TRUE(report.starts_with("monkey: scene " + scene + ", seed 7, 60 frames on test-phone\n")) << report;
        for (const std::string& line : c.expected)
            EXPECT_NE(report.find("\n" + line), std::string::npos) << "missing: " << line << "\n" << report;
    }
}

} // namespace
} // namespace ds
