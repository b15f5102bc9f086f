/*
 * Drives PanelManager over three plain objects and checks which of them are active, the current
 * and previous index, and the exact log lines. makeManager() fills the list and then enables the
 * manager, run() turns a short text of steps into calls, and flags() and lines() read the outcome
 * back, so that one case fits in one table row. The last test builds a manager from scene JSON
 * instead and works it through button clicks.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "shell/PanelManager.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ds {
namespace {

using Lines = std::vector<std::string>;

class PanelManagerTest : public ::testing::Test {
protected:
    // The engine comes first because the objects below are created in its scene while the fixture
    // is being constructed.
    Engine engine;
    LogCapture log;
    GameObject* managerObject = engine.scene().createObject("Pages");
    GameObject* a = engine.scene().createObject("A");
    GameObject* b = engine.scene().createObject("B");
    GameObject* c = engine.scene().createObject("C");
    // Never put in a list, so it serves as the panel the manager does not know.
    GameObject* stranger = engine.scene().createObject("X");
    PanelManager* manager = nullptr;

    // A manager over these entries, enabled afterwards as a scene load would; none is an unset entry.
    void makeManager(const std::vector<GameObject*>& entries) {
        // Switched off while the list is being filled; on an active object the component could be
        // enabled with no panels yet and log an error for that.
        managerObject->setActive(false);
        manager = managerObject->addComponent<PanelManager>();
        // An unset entry keeps its place as a null, so the panels after it keep their indices.
        for (GameObject* e : entries) manager->panels.push_back(e ? &e->transform() : nullptr);
        managerObject->setActive(true);
    }

    // 'a' active / 'i' inactive for A, B, C.
    std::string flags() const {
        std::string out;
        for (GameObject* p : {a, b, c}) out += p->activeSelf() ? 'a' : 'i';
        return out;
    }
    // Keeps only what is logged under the manager object's name, so messages from the engine or
    // from other objects cannot upset the exact comparisons.
    Lines lines() const {
        Lines out;
        for (const LogEntry& e : log.entries())
            if (e.context == "Pages") out.push_back(e.line());
        return out;
    }
    // Runs space-separated steps: next, prev, back, hide, nav:<index>, to:<panel name>, show:<name>
    // (activates that panel by hand).
    void run(const std::string& steps) {
        std::istringstream in(steps);
        for (std::string step; in >> step;) {
            // A step without a colon makes find() return npos, and npos + 1 wraps to 0, so arg is
            // then the whole step; those steps do not use it.
            const std::string arg = step.substr(step.find(':') + 1);
            auto named = [&](const std::string& name) {
                for (GameObject* p : {a, b, c})
                    if (p->name() == name) return p;
                // A name other than A, B or C ends up here, which is how "to:X" reaches a panel
                // outside the list.
                return stranger;
            };
            // The chain ends in FAIL(), which returns from the function, so run() has to stay
            // void. It ends only this run, not the test that called it.
            if (step == "next") manager->gotoNextPanel();
            else if (step == "prev") manager->gotoPreviousPanel();
            else if (step == "back") manager->gotoLastPanel();
            else if (step == "hide") manager->disableAllPanels();
            else if (step.starts_with("nav:")) manager->navigateToPanel(std::stoi(arg));
            else if (step.starts_with("to:")) manager->navigateToPanel(&named(arg)->transform());
            else if (step.starts_with("show:")) named(arg)->setActive(true);
            else FAIL() << "unknown step " << step;
        }
    }
};

TEST_F(PanelManagerTest, EnablingShowsTheCurrentPanelOnlyAndReenablingRestoresIt) {
    makeManager({a, b, c});
    EXPECT_EQ(flags(), "aii");
    EXPECT_EQ(lines(), (Lines{"I doorsight: [Pages] \"Pages\" is enabled, activating panel: \"A\" [ID:0]"}));
    // B is now current, but A and C are switched on by hand, so all three are active. Enabling
    // again has to hide those two and keep index 1 instead of going back to 0.
    run("next show:A show:C");
    log.clear();
    managerObject->setActive(false);
    managerObject->setActive(true);
    EXPECT_EQ(flags(), "iai");
    EXPECT_EQ(lines(), (Lines{"I doorsight: [Pages] \"Pages\" is enabled, activating panel: \"B\" [ID:1]"}));
}

TEST_F(PanelManagerTest, MovesKeepTheInvariantAndTheOneStepHistory) {
    struct Case {
        std::string steps;
        std::string flags;
        int current, last;
        std::string line; // of the last step
    };
    // The indices in "next next prev" go from 0 to 1 to 2 and back to 1, with 2 as the previous
    // one. Compare "show:B to:C" with "show:C next": going to a panel hides the others, so B
    // disappears, while stepping leaves C on beside B.
    const std::vector<Case> cases = {
        {"back", "aii", 0, 0, "W doorsight: [Pages] \"Pages\" last panel is the same as current panel."},
        {"next", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to its next panel: \"B\" [ID:1]"},
        {"next next next", "iia", 2, 1, "W doorsight: [Pages] \"Pages\" is already at its last panel!"},
        {"prev", "aii", 0, 0, "W doorsight: [Pages] \"Pages\" is already at its first panel!"},
        {"next next prev", "iai", 1, 2, "I doorsight: [Pages] \"Pages\" is navigating to its previous panel: \"B\" [ID:1]"},
        {"next back", "aii", 0, 0,
         "I doorsight: [Pages] \"Pages\" is navigating backwards in its history to panel: \"A\" [ID:0]"},
        // the history now points at the current panel: no ping-pong
        {"next back back", "aii", 0, 0, "W doorsight: [Pages] \"Pages\" last panel is the same as current panel."},
        {"show:C nav:1", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to panel: \"B\" [ID:1]"},
        {"show:B to:C", "iia", 2, 0, "I doorsight: [Pages] \"Pages\" is navigating to panel: \"C\" [ID:2]"},
        // the shown panel again: the history keeps where it came from, so back still leads there
        {"next to:B", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to panel: \"B\" [ID:1]"},
        {"next to:B back", "aii", 0, 0,
         "I doorsight: [Pages] \"Pages\" is navigating backwards in its history to panel: \"A\" [ID:0]"},
        // not in the list: the others are hidden, the current one stays, the indices too
        {"next show:C to:X", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to panel: \"B\" [ID:1]"},
        {"next show:A nav:7", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to panel: \"B\" [ID:1]"},
        {"next show:A nav:-1", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to panel: \"B\" [ID:1]"},
        // stepping switches only the two panels involved
        {"show:C next", "iaa", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to its next panel: \"B\" [ID:1]"},
        {"next next hide", "iii", 0, 0, "I doorsight: [Pages] Disabled all panels of \"Pages\"."},
        {"next hide next", "iai", 1, 0, "I doorsight: [Pages] \"Pages\" is navigating to its next panel: \"B\" [ID:1]"},
    };
    makeManager({a, b, c});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steps);
        // The rows share one manager, so each starts from A shown and both indices at 0. hide
        // resets the indices but also turns A off, hence show:A; without this a row would begin
        // where the one before it ended.
        run("nav:0 hide show:A");
        log.clear();
        run(k.steps);
        EXPECT_EQ(flags(), k.flags);
        EXPECT_EQ(manager->getCurrentPanelIndex(), k.current);
        EXPECT_EQ(manager->getPreviousPanelIndex(), k.last);
        // Ends the test if nothing was logged, because back() on an empty list is undefined.
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines().back(), k.line);
    }
}

TEST_F(PanelManagerTest, MissingEntriesAreReportedWithTheirNumberAtEachEnabling) {
    makeManager({a, b, nullptr, c});
    // The error counts panels from 1 while the ID counts from 0: the missing entry is at index 2
    // and is reported as panel 3.
    const Lines enabling = {"E doorsight: [Pages] Panel 3 in \"Pages\" is empty!",
                            "I doorsight: [Pages] \"Pages\" is enabled, activating panel: \"A\" [ID:0]"};
    EXPECT_EQ(lines(), enabling);
    EXPECT_EQ(flags(), "aii") << "the entries around the missing one are still set";
    // C comes after the gap in the list, so it is hidden again only if the manager carries on past
    // the missing entry.
    run("show:C");
    log.clear();
    managerObject->setActive(false);
    managerObject->setActive(true);
    EXPECT_EQ(lines(), enabling);
    EXPECT_EQ(flags(), "aii");

    destroy(b);
    // The object is gone after this frame. flags() reads b, so it cannot be used from here on.
    engine.step();
    log.clear();
    managerObject->setActive(false);
    managerObject->setActive(true);
    EXPECT_EQ(lines(), (Lines{"E doorsight: [Pages] Panel 2 in \"Pages\" is empty!", enabling[0], enabling[1]}))
        << "a destroyed panel counts as missing";
}

TEST_F(PanelManagerTest, EmptyListIsReportedBeforeTheFirstFrameAndEveryOperationOnlyWarns) {
    makeManager({});
    engine.step();
    // Comparing the whole list shows that enabling and the first frame together give one error,
    // not one each.
    EXPECT_EQ(lines(), (Lines{"E doorsight: [Pages] No panels in \"Pages\"!"}));
    // Each step with the method name its warning must carry; going by index and going by panel
    // report the same name.
    const std::vector<std::pair<std::string, std::string>> operations = {
        {"next", "gotoNextPanel"}, {"prev", "gotoPreviousPanel"}, {"back", "gotoLastPanel"},
        {"nav:0", "navigateToPanel"}, {"to:A", "navigateToPanel"}, {"hide", "disableAllPanels"}};
    for (const auto& [step, name] : operations) {
        log.clear();
        run(step);
        EXPECT_EQ(lines(), (Lines{"W doorsight: [Pages] \"Pages\" has no panels; " + name + " does nothing."}));
        // With an empty list the manager has no hold on A, B and C, so they stay active as they
        // were created, even after hide.
        EXPECT_EQ(flags(), "aaa") << name << " left the objects alone";
        EXPECT_EQ(manager->getCurrentPanelIndex(), 0);
    }
}

TEST(PanelManagerSceneData, ButtonsNavigateByIndexAndByPanel) {
    Engine engine;
    // The type of "arg" picks the overload: "#c" refers to an object and goes to the panel
    // version, the number 1 to the index version. The button objects have an id but no name, and
    // press() finds them by that id.
    SceneBuildResult built = buildScene(R"json({ "objects": [
      { "id": "pages", "name": "Pages", "components": [ { "type": "PanelManager", "panels": ["#a", "#b", "#c"] } ] },
      { "id": "a", "name": "A" }, { "id": "b", "name": "B" }, { "id": "c", "name": "C" },
      { "id": "toC", "components": [ { "type": "Button", "onClick": [
          { "target": "#pages:PanelManager", "call": "navigateToPanel", "arg": "#c" } ] } ] },
      { "id": "toSecond", "components": [ { "type": "Button", "onClick": [
          { "target": "#pages:PanelManager", "call": "navigateToPanel", "arg": 1 } ] } ] },
      { "id": "back", "components": [ { "type": "Button", "onClick": [
          { "target": "#pages:PanelManager", "call": "gotoLastPanel" } ] } ] } ] })json",
                                         "panels.json");
    // Lists the problems one by one before the check below ends the test, so a failure shows what
    // was wrong in the JSON.
    for (const SceneProblem& p : built.problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(built.ok());
    engine.setScene(std::move(built.scene));
    // One frame before the first click, so that the manager has been enabled and shows A.
    engine.step();
    auto press = [&](const std::string& name) { engine.scene().findObject(name)->getComponent<Button>()->click(); };
    auto* manager = engine.scene().findFirstComponent<PanelManager>();
    press("toC");
    EXPECT_EQ(manager->getCurrentPanelIndex(), 2);
    press("toSecond");
    EXPECT_EQ(manager->getCurrentPanelIndex(), 1);
    EXPECT_EQ(manager->getPreviousPanelIndex(), 2);
    // The history holds one step: toC went from 0 to 2 and toSecond from 2 to 1, so back leads to
    // 2 and not to the first panel.
    press("back");
    EXPECT_EQ(manager->getCurrentPanelIndex(), 2);
    EXPECT_TRUE(engine.scene().findObject("C"));
    // findObject() passes over inactive objects, so not finding B means it is hidden, not that it
    // is gone.
    EXPECT_FALSE(engine.scene().findObject("B"));
}

} // namespace
} // namespace ds
