/*
 * Tests the runner that plays YAML flow files against an app scene: the steps themselves, the
 * report it prints, its exit code, and the files it leaves or removes. The fixture writes flow
 * files into a temporary folder, and run() passes them to runFlows and returns the exit code with
 * the captured report. Many checks compare report text and line numbers, so they depend on how
 * flow() lays out a file. Two tables drive most of the coverage, one for steps that fail while
 * running and one for files that are rejected when read.
 */
#include "flow/FlowApp.h"
#include "flow/FlowRunner.h"
#include "flow/FlowSteps.h"
#include "flow/FlowTestTypes.h"
#include "platform/device/DeviceProfile.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/ObjectPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <fstream>
#include <sstream>
#include <thread>

namespace ds {
namespace {

const std::string kProbeScene = DOORSIGHT_TEST_DIR "/fixtures/flows/Probe.json";
const std::string kBrokenScene = DOORSIGHT_TEST_DIR "/fixtures/scene/broken.json";

// The exit codes checked below are 0 when all steps passed, 1 when a step or a file's run failed,
// and 2 when a file was malformed. The default of -1 is none of these.
struct FlowResult {
    int exitCode = -1;
    std::string out;
};

class FlowRunnerTest : public ::testing::Test {
protected:
    // Done before a flow is run, since the scenes and steps refer to component types by name. It
    // is repeated for each test of the suite, so within one process the registration has to bear
    // being called again.
    void SetUp() override { flowtest::registerFlowTestTypes(); }

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir / name;
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    // A flow on the probe scene (or header) with these steps.
    std::string flow(const std::string& name, const std::string& steps, const std::string& header = "") {
        return write(name, (header.empty() ? "scene: " + kProbeScene : header) + "\n---\n" + steps);
    }
    // Runs all given files in one call, so their results share one report and one exit code. Tests
    // with a good and a bad file use this to see how the two combine.
    FlowResult run(const std::vector<std::string>& files, FlowOptions options = {}) {
        std::ostringstream out;
        FlowResult r;
        r.exitCode = runFlows(files, options, out);
        r.out = out.str();
        return r;
    }

    test::TempDir dir;
};

TEST_F(FlowRunnerTest, TapsGoThroughTheEventSystemAndTheFirstTouchIsTheMouse) {
    const FlowResult r = run({flow("taps.yaml",
                                   "- launch\n"
                                   "- tapOn: \"Open\"\n"
                                   "- assertField: { target: \"Canvas/Open:TapCounter\", field: clicks, equals: 1 }\n"
                                   "- assertField: { target: \"Canvas/Open:TapCounter\", field: mouseDowns, equals: 1 }\n"
                                   // covered: the cover takes the tap, the button under it gets nothing
                                   "- tapOn: { point: \"75%,12.5%\" }\n"
                                   "- assertField: { target: \"Canvas/Cover:TapCounter\", field: clicks, equals: 1 }\n"
                                   "- assertField: { target: \"Canvas/Under:TapCounter\", field: clicks, equals: 0 }\n"
                                   // UI in front of the box takes the tap; beside it the box gets it
                                   "- tapOn: { point: \"25%,50%\" }\n"
                                   "- assertField: { target: \"Canvas/Overlay:TapCounter\", field: clicks, equals: 1 }\n"
                                   "- assertField: { target: \"Box:TapCounter\", field: clicks, equals: 0 }\n"
                                   "- tapOn: { path: \"Box\" }\n"
                                   "- assertField: { target: \"Box:TapCounter\", field: clicks, equals: 1 }\n")});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The flow has twelve steps counting launch, and each passing step counts once whether it acts
    // or checks.
    EXPECT_NE(r.out.find("12 passed, 0 failed\n"), std::string::npos) << r.out;
    // each tap's line says where it touched, in screenshot pixels of the 1080x2220 screen, and on a
    // UI element its box: the caption spans 5%-45% of the width and 85%-90% of the height from below
    EXPECT_NE(r.out.find("tapOn: Open  at (270, 278) on (54, 222)-(486, 333)\n"), std::string::npos) << r.out;
    // A point given in percent is counted from the top left: 75% of 1080 is 810 and 12.5% of 2220
    // is 277.5. No element was named, so no box follows.
    EXPECT_NE(r.out.find("tapOn: {point: \"75%,12.5%\"}  at (810, 278)\n"), std::string::npos) << r.out;
    // A step that touches nothing must not report a position, hence the search for its text
    // followed by "  at" has to fail.
    EXPECT_EQ(r.out.find("assertField: {target: Canvas/Open:TapCounter, field: clicks, equals: 1}  at"), std::string::npos) << r.out;
}

// A relaunch is a new app start: a colour the last run put on a shared material is gone, as it is
// when the phone starts the app again (the browser's reload draws it so).
TEST_F(FlowRunnerTest, ARelaunchLoadsTheAssetsAfresh) {
    std::string error;
    FlowApp app({.scene = kProbeScene, .device = findDeviceProfile("phone-ground", error), .dataFolder = dir / "data"});
    // Looks the box up on every call. The second launch loads the scene again, so a material
    // pointer kept from the first launch must not be used after it.
    const auto paint = [&app] { return findObjectByPath(app.scene(), "Box")->getComponent<MeshRenderer>()->material(0); };
    ASSERT_EQ(app.launch(), "");
    const Color onDisk = paint()->color;
    paint()->color = Color{1, 0, 0, 1};
    ASSERT_EQ(app.launch(), "");
    EXPECT_EQ(paint()->color, onDisk);
    // Guards the check above: if the box were red on disk as well, a colour left over from the
    // first run would look the same as a fresh one.
    EXPECT_NE(onDisk, (Color{1, 0, 0, 1}));
}

TEST_F(FlowRunnerTest, AFlowWithEveryStepKindPasses) {
    const std::string file = DOORSIGHT_TEST_DIR "/fixtures/flows/every-step.yaml";
    std::ifstream in(file);
    std::set<std::string> used;
    // Takes the step name from each top-level line: "- tapOn: x" has its colon at 7, so five
    // characters from position 2 give "tapOn". A step without a value has no colon; the length is
    // then huge and substr stops at the end of the line, so "- launch" gives "launch".
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("- ")) used.insert(line.substr(2, line.find(':') - 2));
    // Compares the runner's own step tables with the names found in the file. A step kind added to
    // either table fails here until the fixture flow uses it, which keeps the run below covering
    // them all.
    for (const auto* table : {&appStepKinds(), &checkStepKinds()})
        for (const StepKind& k : *table) EXPECT_TRUE(used.contains(k.name)) << k.name << " is not in " << file;

    const FlowResult r = run({file}, {.artifacts = dir / "artifacts"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "artifacts/every-step.png"));
}

// Each step kind fails with a message that says why; the failing step is the flow's last one.
struct FailCase {
    // Each step must stand on one line that ends in a newline, with the failing step last. The
    // test counts these newlines to work out the line number and the number of passed steps.
    std::string steps;
    // Searched for as a part of the reported reason, so it may stop before details such as
    // coordinates or a system error text.
    std::string message;
    std::string header = ""; // the probe scene when empty
};

// The table is built on the first call, when the scene paths defined above are ready, and lives
// until the program ends, so returning a reference is sound.
const std::vector<FailCase>& failCases() {
    // Several cases use pressKey: back to make the app quit, so that the following step has to
    // notice this. The waitUntil cases have a timeout of 0.1 s and must run out of time, or fail
    // at once when the text belongs to no label.
    static const std::vector<FailCase> cases = {
    {"- launch\n", "the scene did not load: ", "scene: " + kBrokenScene},
    {"- relaunch\n", "the app is not running; a flow starts with launch"},
    {"- launch\n- tapOn: \"Nergens\"\n", "no label has this text: \"Nergens\""},
    {"- launch\n- tapOn: { text: \"Open\", index: 1 }\n", "not found: 1 label(s) have the text \"Open\", index 1 asked"},
    // a text no label has would make these pass whatever the app does
    {"- launch\n- assertNotVisible: \"Nergens\"\n", "no label has this text: \"Nergens\""},
    {"- launch\n- waitUntil: { notVisible: \"Nergens\", timeout: 0.1 }\n", "no label has this text: \"Nergens\""},
    {"- launch\n- waitUntil: { visible: \"Nergens\", timeout: 0.1 }\n",
     "\"Nergens\" still not visible after 0.1 s: no label has this text"},
    {"- launch\n- assertNotVisible: { text: \"Open\", absent: true }\n", "Canvas/Open/Caption is visible"},
    {"- launch\n- tapOn: \"Onder\"\n", "covered by Canvas/Cover"},
    {"- launch\n- dropFile: nergens.jpg\n", "no file nergens.jpg next to the flow file or in the project"},
    {"- launch\n- tapOn: \"Buiten\"\n", "off screen: Canvas/Outside is at ("},
    {"- launch\n- tapOn: { path: \"Canvas/Nope\" }\n", "not found: no object at the path \"Canvas/Nope\""},
    {"- launch\n- tapOn: { id: open, index: 3 }\n", "not found: 1 object(s) have the id \"open\", index 3 asked"},
    {"- launch\n- longPressOn: { text: \"Uit\", seconds: 1 }\n", "inactive: Canvas/Off is not active in the scene"},
    {"- launch\n- drag: { on: { text: \"Onder\" }, by: [100, 0] }\n", "covered by Canvas/Cover"},
    {"- launch\n- pressKey: back\n- swipe: { from: [100, 100], to: [100, 500] }\n", "the app has quit"},
    {"- launch\n- pressKey: back\n- pinch: { center: [540, 1110], from: 100, to: 300 }\n", "the app has quit"},
    {"- launch\n- pressKey: back\n- twist: { center: [540, 1110], radius: 200, degrees: 30 }\n", "the app has quit"},
    {"- launch\n- pressKey: back\n- pressKey: back\n", "the app has quit"},
    {"- launch\n- holdKey: back\n- holdKey: back\n", "the app has quit"},
    {"- launch\n- holdKey: back\n- releaseKey: back\n", "the app has quit"},
    {"- launch\n- pressKey: back\n- wait: 1\n", "the app has quit"},
    {"- launch\n- pressKey: back\n- waitFrames: 1\n", "the app has quit"},
    {"- launch\n- touch: { finger: 3, moveTo: [10, 10] }\n", "finger 3 is not down"},
    // no finger reaches a point off the screen: the step fails before anything touches the app
    {"- launch\n- tapOn: { point: [5000, 5000] }\n", "off screen: (5000, 5000) is outside the 1080x2220 screen"},
    {"- launch\n- longPressOn: { point: [-1, 100] }\n", "off screen: (-1, 100) is outside the 1080x2220 screen"},
    {"- launch\n- swipe: { from: [100, 100], to: [100, 2500] }\n", "off screen: (100, 2500) is outside"},
    {"- launch\n- drag: { on: \"Open\", by: [0, -2000] }\n", "off screen: (270, "},
    {"- launch\n- pinch: { center: [540, 960], from: 100, to: 3000 }\n", "a finger would be off screen: ("},
    {"- launch\n- twist: { center: [100, 960], radius: 300, degrees: 10 }\n", "a finger would be off screen: ("},
    {"- launch\n- touch: { finger: 0, down: [1081, 10] }\n", "off screen: (1081, 10) is outside"},
    {"- launch\n- touch: { finger: 2, up: true }\n", "finger 2 is not down"},
    {"- launch\n- waitUntil: { visible: \"Uit\", timeout: 0.1 }\n",
     "\"Uit\" still not visible after 0.1 s: inactive: Canvas/Off is not active in the scene"},
    {"- launch\n- waitUntil: { notVisible: \"Open\", timeout: 0.1 }\n", "\"Open\" still visible after 0.1 s"},
    {"- launch\n- assertVisible: \"Onder\"\n", "covered by Canvas/Cover"},
    {"- launch\n- assertNotVisible: \"Open\"\n", "Canvas/Open/Caption is visible"},
    {"- launch\n- assertText: { path: Canvas/Status, equals: Bezig }\n",
     "Canvas/Status reads \"Klaar voor gebruik\", expected \"Bezig\""},
    {"- launch\n- assertText: { path: Canvas/Status, contains: Bezig }\n", "Canvas/Status reads \"Klaar voor gebruik\", expected a text containing \"Bezig\""},
    {"- launch\n- assertText: { id: status, matches: \"K.*z\" }\n", "Canvas/Status reads \"Klaar voor gebruik\", expected a text matching /K.*z/"},
    {"- launch\n- assertField: { target: \"Box:TapCounter\", field: clicks, equals: 2 }\n",
     "Box:TapCounter.clicks is 0, expected 2"},
    {"- launch\n- assertField: { target: \"Box:TapCounter\", field: taps, equals: 2 }\n",
     "TapCounter has no field \"taps\""},
    {"- launch\n- assertField: { target: \"Box:Label\", field: text, equals: x }\n",
     "not found: Box has no Label component"},
    {"- launch\n- assertLog: { contains: nooit }\n", "no log line with a text containing \"nooit\" since the previous log check ("},
    {"- launch\n- call: { target: \"Box:TapCounter\", operation: say, arg: hallo }\n- assertNoLog: { contains: hallo }\n",
     "logged \"I doorsight: [Box] hallo\""},
    {"- launch\n- call: { target: \"Box:TapCounter\", operation: jump }\n", "TapCounter has no operation \"jump\""},
    {"- launch\n- call: { target: \"Box:TapCounter\", operation: say }\n", "say takes an argument (arg)"},
    // of the two operations named pick, neither takes a yes or no
    {"- launch\n- call: { target: \"Box:TapCounter\", operation: pick, arg: true }\n", "pick arg: expected "},
    {"- launch\n- call: { target: \"Box:TapCounter\", operation: pick, arg: \"Canvas/Nope\" }\n",
     "pick arg: no object at the path \"Canvas/Nope\""},
    {"- launch\n- screenshot: /nonexistent-folder/shot.png\n", "screenshot /nonexistent-folder/shot.png: "},
    {"- launch\n- dump: /nonexistent-folder/dump.json\n", "cannot write /nonexistent-folder/dump.json"},
    // without its bar the status line stands over the 3D view
    {"- launch\n- setEnabled: { target: \"Canvas/StatusBar:Image\", enabled: false }\n- assertUiLint\n",
     "text-contrast Canvas/Status: text over the 3D view with nothing opaque behind it"},
    {"- launch\n- assertInView: { path: Box }\n", "Box runs off the screen: its box is ("},
    {"- launch\n- assertInView: { path: Shaded }\n", "Shaded is covered by Canvas/Overlay at ("},
    {"- launch\n- assertInView: { path: Canvas/Status }\n", "Canvas/Status draws nothing"},
    {"- launch\n- setEnabled: { target: \"Box:Label\", enabled: false }\n", "not found: Box has no Label component"},
    {"- launch\n- setEnabled: { path: \"Canvas/Nope\", active: true }\n", "not found: no object at the path \"Canvas/Nope\""},
    {"- launch\n- pressKey: back\n- setDevice: { orientation: LandscapeLeft }\n", "the app has quit"},
    {"- launch\n- pressKey: back\n- movePhone: { position: [0, 0, 1] }\n", "the app has quit"},
    {"- launch\n- assertTransform: { path: Box, position: [0, 2, 0] }\n", "Box position is [0, 1, 0], expected [0, 2, 0]"},
    {"- launch\n- assertTransform: { path: Box, rotation: [0, 90, 0] }\n", "Box rotation is [0, 0, 0], expected [0, 90, 0]"},
    {"- launch\n- assertTransform: { path: Box, scale: [2, 2, 2], local: true }\n", "Box local scale is [1, 1, 1], expected [2, 2, 2]"},
    {"- launch\n- assertFile: \"${data}/nothing*.png\"\n", "nothing*.png"},
    {"- launch\n- assertFile: { path: \"" + kProbeScene + "\", png: true }\n", "Probe.json is not a PNG picture: "},
    {"- launch\n- screenshot: \"${data}/shot.png\"\n- assertNoFile: \"${data}/shot*.png\"\n", "shot.png exists"},
    {"- launch\n- assertShared: { image: true }\n", "nothing was shared"},
    {"- launch\n- tapOn: Deel\n- waitFrames: 10\n- assertShared: { text: \"Kijk\" }\n",
     "the shared text is \"Kijk eens\", expected \"Kijk\""},
    {"- launch\n- assertSetting: { key: nope, equals: 1 }\n", "no setting \"nope\""},
    {"- launch\n- call: { target: \"Box:TapCounter\", operation: remember, arg: x }\n- assertSetting: { key: remembered, absent: true }\n",
     "the setting \"remembered\" is \"x\""},
    };
    return cases;
}

// "7_tapOn": the case's place in the table and the kind of its failing step
std::string failCaseName(const ::testing::TestParamInfo<FailCase>& info) {
    const std::string& steps = info.param.steps;
    // Finds the line break before the last step. In "- launch\n- tapOn: x\n" it is at 8, so the
    // name starts at 11 and runs to the colon at 16: "tapOn". With a single step there is no such
    // break, and the name starts at 2, after the dash and space.
    const size_t last = steps.rfind("\n- ", steps.size() - 2);
    const size_t from = last == std::string::npos ? 2 : last + 3;
    std::string kind = steps.substr(from, steps.find_first_of(":\n", from) - from);
    // The index keeps names unique when a step kind occurs in several cases. Test names may hold
    // only letters, digits and underscores, which is why the kind is cut off before the colon and
    // the message is left out.
    return std::to_string(info.index) + "_" + kind;
}

// Combines the fixture's flow() and run() with a case as parameter, so that each row of the table
// is reported as a test of its own.
class EveryStepKindSaysWhyItFailed : public FlowRunnerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(EveryStepKindSaysWhyItFailed, AtTheLastStep) {
    const FailCase& c = GetParam();
    const std::string file = flow("fail.yaml", c.steps, c.header);
    const FlowResult r = run({file});
    EXPECT_EQ(r.exitCode, 1) << c.steps << r.out;
    const size_t lines = size_t(std::count(c.steps.begin(), c.steps.end(), '\n'));
    const std::string failLine = "FAIL  " + file + ":" + std::to_string(lines + 2) + "  ";
    const size_t at = r.out.find(failLine);
    ASSERT_NE(at, std::string::npos) << c.steps << r.out;
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    // The search starts at the separator before the reason, because the step's own text is printed
    // ahead of it and may contain the same words. If the separator is absent, the start is npos,
    // nothing is found and the check fails.
    EXPECT_NE(line.find(c.message, line.find("  -- ")), std::string::npos) << line;
    EXPECT_NE(r.out.find(std::to_string(lines - 1) + " passed, 1 failed\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(FlowRunnerTest, EveryStepKindSaysWhyItFailed, ::testing::ValuesIn(failCases()), failCaseName);

TEST_F(FlowRunnerTest, StepsAfterAFailureAreSkippedAndArtifactsLeft) {
    const std::string file = flow("skips.yaml", "- launch\n- assertVisible: \"Uit\"\n- tapOn: \"Open\"\n- wait: 1\n");
    const FlowResult r = run({file}, {.artifacts = dir / "artifacts"});
    EXPECT_EQ(r.exitCode, 1);
    // Skipped steps are listed with their lines but enter neither total, so the four steps end as
    // one passed and one failed.
    EXPECT_NE(r.out.find("skip  " + file + ":5  tapOn: Open\nskip  " + file + ":6  wait: 1\n1 passed, 1 failed\n"),
              std::string::npos)
        << r.out;
    // The files left by a failure carry the flow's name and the line of the failing step, so
    // failures at different lines of a flow do not share a name.
    for (const char* ext : {".png", ".json", ".log"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / ("artifacts/skips-line4" + std::string(ext)))) << ext;
}

// Steps whose values are lists of ten aliases of the step before: level n stands for 10^n values.
std::string aliasBomb(int levels) {
    std::string out = "- assertSetting: { key: a, equals: &a0 [x, x, x, x, x, x, x, x, x, x] }\n";
    for (int i = 1; i < levels; ++i) {
        // Each list refers to the anchor defined one step earlier: a1 holds ten times a0 and
        // stands for 100 values, a2 for 1000. The text grows by one short line per level while the
        // values grow tenfold.
        out += "- assertSetting: { key: a, equals: &a" + std::to_string(i) + " [";
        for (int j = 0; j < 10; ++j) out += (j ? ", *a" : "*a") + std::to_string(i - 1);
        out += "] }\n";
    }
    return out;
}

TEST_F(FlowRunnerTest, AMalformedFileGivesItsLineAndExitTwo) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const std::string scene = "scene: " + kProbeScene + "\n";
    const Case cases[] = {
        {"scene: missing.json\n---\n- launch\n", 1, "scene: no file missing.json next to the flow file or in the project"},
        {scene, 1, "a flow file is a header (scene, device, ...), a line \"---\", then the list of steps"},
        {scene + "scne: x\n---\n- launch\n", 2, "the header: unknown key 'scne'; expected scene, device, data, assets, packaged, fps, roomPhoto"},
        {scene + "device: phone-nothing\n---\n- launch\n", 2, "device: "},
        {scene + "fps: 0\n---\n- launch\n", 2, "fps: expected frames per second from 1 to 1000, got \"0\""},
        {scene + "---\nlaunch: true\n", 3, "expected the list of steps after \"---\""},
        {scene + "---\n- launch\n- tapon: Open\n", 4, "unknown step 'tapon'; the steps are launch, relaunch, tapOn"},
        {scene + "---\n- launch\n- wait: soon\n", 4, "wait: expected seconds from 0 to 3600, got \"soon\""},
        {scene + "---\n- launch\n- wait\n", 4, "wait: expected seconds"},
        {scene + "---\n- tapOn: { txt: Open }\n", 3, "tapOn: unknown key 'txt'; expected text, id, path, point, index"},
        {scene + "---\n- tapOn: { point: \"half,80%\" }\n", 3, "tapOn: expected a point [x, y] in pixels or \"x%,y%\" (0% to 100%), got \"half,80%\""},
        {scene + "---\n- swipe: { from: [1, 2], to: [3] }\n", 3, "swipe: expected a list of 2 numbers, got a list [3]"},
        {scene + "---\n- assertText: { path: A, matches: \"(\" }\n", 3, "assertText: not a regular expression: \"(\""},
        {scene + "---\n- assertLog: { contains: x, level: loud }\n", 3, "assertLog level: expected info, warning or error, got \"loud\""},
        {scene + "---\n- call: { target: NoType, operation: x }\n", 3, "call target: expected \"Path/To/Object:ComponentType\", got \"NoType\""},
        {scene + "---\n- launch: now\n", 3, "launch takes no value, got \"now\""},
        // values no phone or user could give: past a float they became infinity, a frame count
        // that never ends or a tap at (-9223372036854775808, ...)
        {scene + "---\n- launch\n- wait: 1e300\n", 4, "wait: expected seconds from 0 to 3600, got \"1e300\""},
        {scene + "---\n- launch\n- wait: 1e15\n", 4, "wait: expected seconds from 0 to 3600, got \"1e15\""},
        {scene + "---\n- launch\n- waitFrames: 1e12\n", 4, "waitFrames: expected a whole number from 0 to 216000, got \"1e12\""},
        {scene + "---\n- waitUntil: { visible: Open, timeout: 1e9 }\n", 3, "waitUntil: expected seconds from 0 to 3600"},
        {scene + "---\n- longPressOn: { text: Open, seconds: -1 }\n", 3, "longPressOn: expected seconds from 0 to 3600"},
        {scene + "---\n- movePhone: { position: [1e300, 0, 0] }\n", 3,
         "movePhone position: expected a number from -1000 to 1000, got \"1e300\""},
        {scene + "---\n- movePhone: { pitch: 720 }\n", 3, "movePhone pitch: expected a number from -90 to 90"},
        {scene + "---\n- pinch: { center: [540, 960], from: 1e39, to: 10 }\n", 3,
         "pinch from: expected a number from 0 to 100000, got \"1e39\""},
        {scene + "---\n- twist: { center: [540, 960], radius: 1e38, degrees: 10 }\n", 3,
         "twist radius: expected a number from 0 to 100000, got \"1e38\""},
        {scene + "---\n- tapOn: { point: [1e300, 1e300] }\n", 3, "tapOn: expected a number from -100000 to 100000, got \"1e300\""},
        {scene + "---\n- tapOn: { point: \"150%,-20%\" }\n", 3, "tapOn: expected a point [x, y] in pixels or \"x%,y%\" (0% to 100%)"},
        {scene + "---\n- touch: { finger: 1e12, down: [1, 1] }\n", 3, "touch finger: expected a whole number from 0 to 9"},
        {scene + "---\n- setDevice: { attitude: [0, 0, 0, 0] }\n", 3, "setDevice attitude: a rotation [x, y, z, w] cannot be all 0"},
        {scene + "---\n- setDevice: { acceleration: [0, -1e30, 0] }\n", 3, "setDevice acceleration: expected a number from -100 to 100"},
        {scene + "---\n- assertTransform: { path: Box, position: [0, 1, 0], tolerance: -1 }\n", 3,
         "assertTransform tolerance: expected a number from 0 to 1000000"},
        {scene + "data: /dev/null\n---\n- launch\n", 2, "data: /dev/null is not a folder"},
        // RE2's syntax: a back-reference needs backtracking, which it does not do
        {scene + "---\n- assertText: { path: A, matches: \"(a)\\\\1\" }\n", 3, "assertText: not a regular expression: "},
        // nine levels of ten aliases: a billion values from a few hundred bytes
        {scene + "---\n" + aliasBomb(9), 8,
         "malformed YAML: more than 1000000 values (an alias counts as all the values it stands for)"},
        {scene + "---\n- assertSetting: { key: a, equals: " + std::string(5000, '[') + std::string(5000, ']') + " }\n", 3,
         "malformed YAML: nested too deeply (more than 64 levels)"},
        {scene + "---\n- assertNotVisible: { path: Canvas, absent: true }\n", 3, "assertNotVisible: absent goes with text"},
        {scene + "---\n- assertVisible: { text: Open, absent: true }\n", 3, "assertVisible: unknown key 'absent'"},
        {scene + "---\n- tapOn: [1, 2\n", 4, "malformed YAML: end of sequence flow not found"},
        // a stray ',' at the top level once kept the reading going for ever
        {scene + "---\n- launch\n, tapOn: Open\n", 4, "more than a header and a list of steps; a flow file is a header"},
        {", launch\n", 1, "more than a header and a list of steps; a flow file is a header"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name for each case puts that case's own path into the expected message.
        const std::string file = write("bad" + std::to_string(n++) + ".yaml", c.text);
        const FlowResult r = run({file});
        EXPECT_EQ(r.exitCode, 2) << c.text << r.out;
        const std::string expected = file + ":" + std::to_string(c.line) + ": " + c.message;
        // The report must begin with the error, with no line for a passed launch before it. A file
        // is therefore read and checked to its end before its first step runs.
        EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.out;
    }
    // the good files still run, the exit code still says a file was malformed
    const FlowResult both = run({flow("good.yaml", "- launch\n"), write("bad.yaml", "nothing")});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.out.find("1 passed, 0 failed"), std::string::npos) << both.out;
}

// A pattern is matched in time linear in the text: a long label neither overflows the stack nor a
// backtracking pattern hangs the run.
TEST_F(FlowRunnerTest, PatternsOnALongTextEndAtOnce) {
    // The object is inactive, yet assertText has to read it: the check concerns the component's
    // text, not whether it can be seen. The text is 200000 times the letter a.
    const std::string scene = write("long.json", R"({"scene": "Long", "objects": [{"name": "Long", "active": false,
        "components": [{"type": "Label", "text": ")" + std::string(200000, 'a') + R"("}]}]})");
    // The first pattern fits the whole text. The second can never match, for there is no Z, and
    // with eight equal alternatives at each letter a backtracking matcher would try a number of
    // paths that grows exponentially with the length.
    const struct {
        std::string pattern;
        int exitCode;
    } cases[] = {{"(a|b)*", 0}, {"(.|.|.|.|.|.|.|.)*Z", 1}};
    for (const auto& c : cases) {
        const FlowResult r =
            run({flow("long.yaml", "- launch\n- assertText: { path: Long, matches: \"" + c.pattern + "\" }\n", "scene: " + scene)});
        // The failure message is cut to 400 characters because the report can quote the label's
        // text, which is very long here.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.pattern << "\n" << r.out.substr(0, 400);
    }
}

// Whatever stops a file's run, its line says what: nothing ends in silence.
TEST_F(FlowRunnerTest, AnUnexpectedFailureEndsTheFileWithALine) {
    // links that point at each other: packing the folder cannot even tell what they are
    const std::filesystem::path packaged = dir / "packaged";
    std::filesystem::create_directories(packaged);
    // A link's target is resolved from the folder the link is in, so a leads to b and b back to a
    // without ever reaching a file.
    std::filesystem::create_symlink("b", packaged / "a");
    std::filesystem::create_symlink("a", packaged / "b");
    const std::string file = flow("loop.yaml", "- launch\n", "scene: " + kProbeScene + "\npackaged: " + packaged.string());
    const FlowResult r = run({file, flow("after.yaml", "- launch\n")});
    // The flow file itself is well formed, so this is a failed run with code 1 and not the 2 of a
    // malformed file. Its FAIL line has no line number, since no step was reached that could be
    // named.
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("FAIL  " + file + "  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Too many levels of symbolic links"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 passed, 1 failed"), std::string::npos) << r.out; // the next file still ran
}

// The archive packed from a flow's packaged folder lives in the run's data folder and goes with the
// run; a killed run's is removed by the next. An empty folder says so.
TEST_F(FlowRunnerTest, PackedArchivesGoWithTheirRun) {
    const std::filesystem::path data = dir / "data", packaged = dir / "packaged", empty = dir / "empty";
    // Plants the folder a killed run would have left, so the emptiness check covers both the
    // removal of old leftovers and the clean-up of the run just made.
    std::filesystem::create_directories(data / ".runs/killed");
    std::ofstream(data / ".runs/killed/packaged.obb") << "left by a run that was killed";
    std::filesystem::create_directories(packaged);
    std::filesystem::create_directories(empty);
    std::ofstream(packaged / "greeting.txt") << "hallo";
    // Ends with the key and no value, so the same header can be completed with the full folder
    // first and the empty one afterwards.
    const std::string header = "scene: " + kProbeScene + "\ndata: " + data.string() + "\npackaged: ";
    EXPECT_EQ(run({flow("kept.yaml", "- launch\n", header + packaged.string())}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(data / ".runs")) << "nothing is left in the data folder's .runs";

    // The packed file is missing here for a reason the user can act on, so the run has to fail
    // with the folder's path instead of starting with an empty archive.
    const FlowResult r = run({flow("empty.yaml", "- launch\n", header + empty.string())});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find(empty.string() + " holds no files to pack"), std::string::npos) << r.out;
}

TEST_F(FlowRunnerTest, TwoRunsGiveTheSameDumpAlsoOnALoadedMachine) {
    // The swipe and the wait are given in seconds. If they followed the wall clock, a busy
    // processor would change how many frames they take and with it the dumped state.
    const std::string steps = "- launch\n- tapOn: \"Open\"\n- swipe: { from: [100, 300], to: [900, 300], seconds: 0.5 }\n"
                              "- wait: 0.5\n- dump: " + (dir / "${name}.json") + "\n";
    auto once = [&](const std::string& name) {
        std::string s = steps;
        // Fills in the seven characters of the placeholder before the flow is written, so the two
        // flows differ in nothing but their name and the dump file they write.
        s.replace(s.find("${name}"), 7, name);
        EXPECT_EQ(run({flow(name + ".yaml", s)}).exitCode, 0);
        std::ifstream in(dir / (name + ".json"));
        // Gives an empty string when the dump does not exist, which the test has to rule out
        // before comparing.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string quiet = once("quiet");
    // Atomic because the load threads read it while this thread sets it; without that the loops
    // would be a data race and might never see the change.
    std::atomic<bool> stop = false;
    std::vector<std::thread> load;
    for (int i = 0; i < 4; ++i)
        load.emplace_back([&] {
            // Volatile keeps the arithmetic in the loop, so that the threads really occupy the
            // processor.
            volatile unsigned x = 0;
            while (!stop) x = x * 31 + 7;
        });
    // Between starting the threads and joining them the test must not return early, as a thread
    // destroyed before its join ends the program. The lambda uses EXPECT, which records a failure
    // and carries on, where ASSERT would return.
    const std::string loaded = once("loaded");
    stop = true;
    for (auto& t : load) t.join();
    // Two missing dumps would compare equal as empty strings, so this check has to come first.
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(quiet, loaded);
}

} // namespace
} // namespace ds
