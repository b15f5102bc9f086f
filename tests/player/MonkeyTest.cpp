#include "player/Monkey.h"

#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ds {
namespace {

struct Case {
    const char* fault;
    int exitCode;
    std::vector<std::string> expected; // lines, or starts of lines, the report must have
};

// The run is a fresh process of this test binary, whose main() registers the probe there.
TEST(Monkey, ReportsCrashesErrorLinesRestartsAndMemory) {
    test::TempDir dir;
    const std::string device = dir / "test-phone.json";
    std::ofstream(device) << R"({"screen": {"width": 270, "height": 480}})";
    const Case cases[] = {
        {"none", 0, {"monkey: crashes: none; 300 frames played", "monkey: error lines: 0", "monkey: app starts: 1",
                     "monkey: memory: "}},
        {"error", 1, {"monkey: crashes: none; 300 frames played", "monkey: error lines: 1",
                      "  E doorsight: [Probe] probe: something broke"}},
        {"crash", 1, {"monkey: CRASH: signal 6 (Aborted) after frame ", "monkey: error lines: 0"}},
        // the app quits once, on its fifth frame; started again it plays out the rest
        {"quit", 0, {"monkey: crashes: none; 300 frames played", "monkey: app starts: 2"}},
        {"input", 1, {"  E doorsight: [Probe] probe: saw a finger", "  E doorsight: [Probe] probe: saw two fingers",
                      "  E doorsight: [Probe] probe: saw the back key", "  E doorsight: [Probe] probe: saw the device move"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string scene = dir / (std::string(c.fault) + ".json");
        std::ofstream(scene) << R"({"objects": [{"name": "Probe", "components": [{"type": "MonkeyTestProbe", "fault": ")"
                             << c.fault << R"("}]}]})";
        std::ostringstream out;
        const int code = runMonkey({.scene = scene, .device = device, .frames = 300, .seed = 7}, out);
        EXPECT_EQ(code, c.exitCode) << out.str();
        const std::string report = out.str();
        EXPECT_TRUE(report.starts_with("monkey: scene " + scene + ", seed 7, 300 frames on " + device + "\n")) << report;
        for (const std::string& line : c.expected)
            EXPECT_NE(report.find("\n" + line), std::string::npos) << "missing: " << line << "\n" << report;
    }
}

// Each case changes the small configurator and room of the fixture so that one invariant breaks;
// the run stops at the first action after which it does not hold, and leaves what the user saw.
TEST(Monkey, InvariantsReportTheFirstBreachWithWhatTheUserSaw) {
    struct Change {
        std::string from, to;
    };
    test::TempDir dir;
    const std::string device = dir / "test-phone.json";
    std::ofstream(device) << R"({"screen": {"width": 270, "height": 480}})";
    std::ifstream in(DOORSIGHT_TEST_DIR "/fixtures/monkey/Invariants.json");
    const std::string fixture(std::istreambuf_iterator<char>(in), {});
    const std::string coloursHidden = R"("name": "Colours", "active": false)";
    // the screens' panel manager shows its first panel when the scene starts
    const Change roomFirst{R"("panels": ["#configurator", "#room"])", R"("panels": ["#room", "#configurator"])"};
    const struct {
        const char* name;
        std::vector<Change> changes;
        std::string expected; // the breach, or the line of a run that held
    } cases[] = {
        {"holds", {}, "monkey: invariants: held after every action"},
        {"two sheets", {{coloursHidden, R"("name": "Colours", "active": true)"}},
         "(a) 2 sheets are shown: Canvas/Configurator/Series, Canvas/Configurator/Colours"},
        {"door hidden", {{R"("name": "Door", )", R"("name": "Door", "active": false, )"}},
         "(b) Canvas/Configurator/Series is shown, the door Door is not active"},
        // behind the camera
        {"door out of view", {{R"("position": [0, 1, 0])", R"("position": [0, 1, -5])"}},
         "(b) Canvas/Configurator/Series is shown, no part of the door Door shows in the 3D view"},
        {"error line", {{R"("type": "MonkeyTestProbe")", R"("type": "MonkeyTestProbe", "fault": "error")"}},
         "(c) an error line: E doorsight: [Probe] probe: something broke"},
        // the room quits on the back key: a back press there may not quit the app
        {"quit in the room", {roomFirst, {R"("name": "Room", )", R"("name": "Room", "components": [{"type": "ExitOnEscape"}], )"}},
         "(d) the app quit, though no back press began on the series sheet"},
        // the series sheet is the one screen a back press may quit on
        {"holds quitting on the series sheet",
         {{R"("name": "Series", )", R"("name": "Series", "components": [{"type": "ExitOnEscape"}], )"}},
         "monkey: invariants: held after every action"},
        {"quit without a back press", {{R"("type": "MonkeyTestProbe")", R"("type": "MonkeyTestProbe", "fault": "quit")"}},
         "(d) the app quit, though no back press began on the series sheet"},
        {"holds in the room", {roomFirst}, "monkey: invariants: held after every action"},
        // the system's share sheet over the configurator and its door is no breach of (b)
        {"holds with the share sheet open",
         {{R"("id": "doors", "name": "Doors", "active": false })",
           R"("id": "doors", "name": "Doors", "active": false },
            { "template": "Button", "name": "Share", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120] },
              "overrides": { "Button.onClick": [ { "target": "#share:NativeShare", "call": "ShareScreenshotWithText", "arg": "Kijk" } ] } })"},
          {R"({ "id": "probe")", R"({ "id": "share", "name": "Share", "components": [ { "type": "NativeShare" } ] },
    { "id": "probe")"}},
         "monkey: invariants: held after every action"},
        {"room without a way back", {roomFirst, {R"("name": "Back", "active": true)", R"("name": "Back", "active": false)"}},
         "(e) the room offers no way back: no visible, tappable button"},
        {"room without a way on", {roomFirst, {R"("name": "ARMenu", )", R"("name": "ARMenu", "active": false, )"}},
         "(e) the room offers no way on (in the placement menu): no visible, tappable button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = fixture;
        for (const Change& change : c.changes) {
            const size_t at = text.find(change.from);
            ASSERT_NE(at, std::string::npos) << change.from;
            text.replace(at, change.from.size(), change.to);
        }
        const std::string scene = dir / "Invariants.json";
        std::ofstream(scene) << text;
        const std::string artifacts = dir / c.name;
        const std::string dataFolder = artifacts + "-data";
        const ScopedApplication data({.persistentDataPath = dataFolder});
        std::ostringstream out;
        const int code =
            runMonkey({.scene = scene, .device = device, .frames = 600, .seed = 3, .invariants = true, .artifacts = artifacts}, out);
        const std::string report = out.str();
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
        if (std::string(c.name).starts_with("holds")) {
            EXPECT_EQ(code, 0) << report;
            // it did quit there, and was started again
            if (std::string(c.name).find("quitting") != std::string::npos) {
                EXPECT_NE(report.find("\nmonkey: app starts: "), std::string::npos) << report;
                EXPECT_EQ(report.find("\nmonkey: app starts: 1\n"), std::string::npos) << report;
            }
            // the sheet did open over the door: its screenshot is there
            if (std::string(c.name).find("share") != std::string::npos) {
                std::error_code ec;
                EXPECT_FALSE(std::filesystem::is_empty(dataFolder, ec)) << report;
            }
            continue;
        }
        EXPECT_EQ(code, 1) << report;
        EXPECT_NE(report.find("monkey: BREACH at frame "), std::string::npos) << report;
        // the screenshot and the dump of that moment, named after the seed and the frame
        int files = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(artifacts, ec)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.starts_with("monkey-Invariants-seed3-frame")) << name;
            EXPECT_NE(report.find(e.path().string()), std::string::npos) << report;
            ++files;
        }
        EXPECT_EQ(files, 2) << report;
    }
}

} // namespace
} // namespace ds
