/*
 * Runs components with none of their scene references set and checks the log for what they report.
 * Each case adds one component to a bare object in an engine of its own, plays some input or
 * frames, then counts the error lines. A reference needed in several frames must still be reported
 * exactly once, and nothing other than such reports may be logged.
 */
#include "placement/DeployStageOnce.h"
#include "placement/GetTilt.h"
#include "placement/GroundPlaneDoorReset.h"
#include "placement/LSARController.h"
#include "placement/PinchZoom.h"
#include "placement/TiltSwitcher.h"
#include "placement/TrueSizeLock.h"
#include "placement/resetTransformOnEnable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ds {
namespace {

// Components whose scene references were left out: each says which one, once however many frames
// need it, skips that step, and the frame goes on.
TEST(MissingReferences, EachIsNamedAndItsStepSkipped) {
    struct Case {
        const char* type;
        std::function<void(GameObject&)> add;      // the component, nothing set
        std::function<void(ScriptedInputSource&, Engine&)> use; // what a user does
        // Fields that must each be reported once, spelled as in the log line.
        std::vector<std::string> named;
    };
    // Press, move and release each get their own frame, so a component that needs its reference in
    // all of them has several chances to repeat the error.
    auto tapAndDrag = [](ScriptedInputSource& in, Engine& e) {
        in.touchDown(0, {500, 500});
        e.step();
        in.moveTouch(0, {520, 540});
        e.step();
        in.touchUp(0);
        e.step();
    };
    // LSARController must name all five references although only the move tool is chosen, so the
    // targets of the other tools count as well. The calls made inside add run before the
    // component's first frame.
    const std::vector<Case> cases = {
        {"LSARController",
         [](GameObject& go) { go.addComponent<LSARController>()->setMode("move"); },
         tapAndDrag,
         {"moveTarget", "rotateTarget", "scaleTarget", "colliderPlane", "LSARCamera"}},
        {"PinchZoom", [](GameObject& go) { go.addComponent<PinchZoom>(); }, tapAndDrag, {"cam"}},
        {"TiltSwitcher", [](GameObject& go) { go.addComponent<TiltSwitcher>(); },
         [](ScriptedInputSource&, Engine& e) { e.step(); e.step(); }, {"getTilt", "tiltedObject", "straightObject"}},
        {"TrueSizeLock", [](GameObject& go) { go.addComponent<TrueSizeLock>()->toggleTrueSize(); },
         [](ScriptedInputSource&, Engine& e) { e.step(); e.step(); }, {"scaleTarget"}},
        {"GroundPlaneDoorReset",
         [](GameObject& go) { go.addComponent<GroundPlaneDoorReset>()->ResetDoor(); },
         [](ScriptedInputSource&, Engine& e) { e.step(); }, {"deployStageOnce"}},
    };
    for (const Case& k : cases) {
        Engine engine;
        Input input(engine, std::make_unique<ScriptedInputSource>());
        LogCapture log;
        GameObject* go = engine.scene().createObject("Bare");
        // One frame before the component exists, so the next step is its first.
        engine.step();
        k.add(*go);
        engine.step();
        k.use(*static_cast<ScriptedInputSource*>(input.source()), engine);
        for (const std::string& field : k.named) {
            // The whole line is compared, including the level and the object's name, so a report
            // from another object or at another level would not count.
            const std::string line = "E doorsight: [Bare] " + std::string(k.type) + "." + field + " is not set";
            const auto lines = log.lines();
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << k.type << "." << field;
        }
        // Holds for entries of every level: even an info line about something else fails the case.
        for (const LogEntry& e : log.entries())
            EXPECT_NE(e.message.find("is not set"), std::string::npos) << "nothing else went wrong: " << e.line();
    }
}

} // namespace
} // namespace ds
