/*
 * Drives the options panels, the sliding-system picker and the hinge-or-pivot choice against a
 * scene built in code, and checks which objects end up active, how high the scroll contents become
 * and what is logged. Series flags and initialSerie are set first, then the scene is loaded and
 * stepped once, and only then are the handlers called. The table tests on the series build a new
 * engine and scene per case, since initialSerie is set before loading; the others share the
 * fixture's scene through start().
 */
#include "OptionsScene.h"
#include "options/SlidingDoorBranch.h"
#include "options/hingeOrPivot.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::OptionsScene;

// Sliding makes Vesper the current series, NotSliding makes it Linden, and None leaves
// initialSerie empty, which the panels have to handle like a series without sliding doors.
enum class Current { Sliding, NotSliding, None };

class OpeningOptionsTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    OptionsScene o;

    // A current series that does or does not take sliding doors, or none at all.
    void start(Current current) {
        o.addSerie("Vesper")->isSlidingDoorCompatible = true;
        o.addSerie("Linden");
        o.manager->initialSerie = current == Current::Sliding ? "Vesper" : current == Current::NotSliding ? "Linden" : "";
        o.load(engine);
        engine.step();
        // Drops what loading and the first frame logged, so that later checks on the log see only
        // what the test itself caused.
        log.clear();
    }
};

TEST_F(OpeningOptionsTest, OpenShowsTheSlidingChoicesOnlyForSeriesWithSlidingDoors) {
    struct Case {
        Current current;
        bool choicesShown;
        float height;
    };
    // The content height follows the choices: 2672 with the two sliding choices shown, 1315
    // without them, and no current series counts as one without sliding doors.
    for (const Case& k : {Case{Current::Sliding, true, 2672}, Case{Current::NotSliding, false, 1315},
                          Case{Current::None, false, 1315}}) {
        Engine e;
        LogCapture l;
        OptionsScene s;
        s.addSerie("Vesper")->isSlidingDoorCompatible = true;
        s.addSerie("Linden");
        s.manager->initialSerie = k.current == Current::Sliding ? "Vesper" : k.current == Current::NotSliding ? "Linden" : "";
        // These two objects and slideChoiceA start in the opposite state to the expected one, so a
        // pass proves that open() did the switching; with choicesShown true, slideChoiceA starts
        // hidden.
        s.optionsObject->setActive(false);
        s.draairichtingPanel->setActive(false);
        s.slideChoiceA->setActive(!k.choicesShown);
        s.load(e);
        e.step();

        s.opties->open();
        EXPECT_TRUE(s.optionsObject->activeSelf());
        EXPECT_TRUE(s.draairichtingPanel->activeSelf());
        EXPECT_TRUE(s.schuifPanel->activeSelf()) << "the sliding-system panel is not touched";
        EXPECT_EQ(s.slideChoiceA->activeSelf(), k.choicesShown);
        EXPECT_EQ(s.slideChoiceB->activeSelf(), k.choicesShown);
        EXPECT_EQ(s.height(s.draaiContent), Vec2(0, k.height));
    }
}

TEST_F(OpeningOptionsTest, TheSlidingSystemListShowsTheGroupOfTheCurrentSeries) {
    struct Case {
        Current current;
        bool vesperGroup;
        float height;
    };
    // Only a sliding-door series gets its own group, at height 1995; Linden and no series both
    // fall back to groupAll at 3981.
    for (const Case& k : {Case{Current::Sliding, true, 1995}, Case{Current::NotSliding, false, 3981},
                          Case{Current::None, false, 3981}}) {
        Engine e;
        OptionsScene s;
        s.addSerie("Vesper")->isSlidingDoorCompatible = true;
        s.addSerie("Linden");
        s.manager->initialSerie = k.current == Current::Sliding ? "Vesper" : k.current == Current::NotSliding ? "Linden" : "";
        s.load(e);
        e.step();

        s.opties->schuifSystemen();
        EXPECT_FALSE(s.draairichtingPanel->activeSelf());
        EXPECT_TRUE(s.schuifPanel->activeSelf());
        EXPECT_EQ(s.groupVesper->activeSelf(), k.vesperGroup);
        EXPECT_EQ(s.groupAll->activeSelf(), !k.vesperGroup);
        EXPECT_EQ(s.height(s.schuifContent), Vec2(0, k.height));

        // Going back without closing first checks that the two panels exclude each other:
        // draairichting() has to hide what schuifSystemen() showed.
        s.opties->draairichting();
        EXPECT_TRUE(s.draairichtingPanel->activeSelf());
        EXPECT_FALSE(s.schuifPanel->activeSelf());

        s.opties->close();
        EXPECT_FALSE(s.draairichtingPanel->activeSelf());
        EXPECT_FALSE(s.schuifPanel->activeSelf());
        EXPECT_TRUE(s.optionsObject->activeSelf()) << "the chooser itself stays";
    }
}

TEST_F(OpeningOptionsTest, OnlyLinksKeepsTheDoorUnmirrored) {
    start(Current::NotSliding);
    // The comparison is exact: a capital letter, a trailing space or an empty string gives x = -1,
    // just as "rechts" does.
    const std::vector<std::pair<std::string, float>> cases = {
        {"links", 1}, {"rechts", -1}, {"Links", -1}, {"links ", -1}, {"", -1}};
    for (const auto& [richting, x] : cases) {
        o.opties->setDraaiRichting(richting);
        EXPECT_EQ(o.doorMirror->transform().localScale(), Vec3(x, 1, 1)) << '"' << richting << '"';
    }
}

TEST_F(OpeningOptionsTest, ASelectedSystemIsTheOnlyOneShownAndActive) {
    // Switched on before loading, so the empty list below shows that starting up hides them.
    for (GameObject* s : o.systemObjects) s->setActive(true);
    start(Current::Sliding);
    EXPECT_EQ(o.shownSystems(), Names{}) << "none before the first frame";
    EXPECT_FALSE(o.systems->activeSchuifSysteem);

    o.systems->runeSelected();
    o.systems->tarnSelected();
    EXPECT_EQ(o.shownSystems(), Names{"Tarn"});
    EXPECT_EQ(o.systems->activeSchuifSysteem.get(), o.system("Tarn")->getComponent<SchuifSysteem>());

    using Handler = void (schuifsysteemManager::*)();
    // Tarn is active when the loop begins and is not the first entry, so each handler has to
    // replace a different system.
    const std::vector<std::pair<Handler, std::string>> handlers = {
        {&schuifsysteemManager::runeSelected, "Rune"}, {&schuifsysteemManager::sableSelected, "Sable"},
        {&schuifsysteemManager::tarnSelected, "Tarn"}, {&schuifsysteemManager::wrenSelected, "Wren"},
        {&schuifsysteemManager::yarrowSelected, "Yarrow"}, {&schuifsysteemManager::cobaltSelected, "Cobalt"}};
    for (const auto& [handler, name] : handlers) {
        (o.systems->*handler)();
        EXPECT_EQ(o.shownSystems(), Names{name});
        EXPECT_EQ(o.systems->activeSchuifSysteem->gameObject().name(), name);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(OpeningOptionsTest, ClearingTheSlidingFlagKeepsTheSystemUnlessTheDoorTurns) {
    start(Current::Sliding);
    o.systems->wrenSelected();
    o.opties->setSlidingDoorChosen(true);
    EXPECT_TRUE(o.opties->getIsSlidingDoorChosen());
    EXPECT_TRUE(o.opties->getSlidingDoorChosen());
    EXPECT_FALSE(o.draairichtingPanel->activeSelf());
    EXPECT_FALSE(o.schuifPanel->activeSelf());

    // Setting the flag to true has just closed this panel, so it is reopened to give the call with
    // false something to close.
    o.draairichtingPanel->setActive(true);
    o.opties->setSlidingDoorChosen(false);
    EXPECT_FALSE(o.opties->getIsSlidingDoorChosen());
    EXPECT_FALSE(o.draairichtingPanel->activeSelf()) << "closes the panels";
    EXPECT_EQ(o.shownSystems(), Names{"Wren"});
    EXPECT_TRUE(o.systems->activeSchuifSysteem);

    o.opties->setSlidingDoorChosen(true);
    o.schuifPanel->setActive(true);
    // Unlike setSlidingDoorChosen(false), which leaves Wren in place, this also clears the chosen
    // system.
    o.opties->setNonSlidingDoor();
    EXPECT_FALSE(o.opties->getIsSlidingDoorChosen());
    EXPECT_EQ(o.shownSystems(), Names{});
    EXPECT_FALSE(o.systems->activeSchuifSysteem);
    EXPECT_TRUE(o.schuifPanel->activeSelf()) << "the panels are not touched";
}

TEST_F(OpeningOptionsTest, HingeOrPivotShowsTheChoiceTheSeriesAllows) {
    const std::string error = "E doorsight: [Panel] No case built for when pivoting door AND hinge door are possible choices. ";
    struct Case {
        const char* what;
        bool pivot, hinge, hasSerie;
        bool pivotShown, hingeShown; // both start shown
        bool logged;
    };
    // Allowing both or neither leaves both objects as they were and logs the same error. Without a
    // current series the pivot flag has no effect and nothing is logged.
    const std::vector<Case> cases = {
        {"pivot only", true, false, true, true, false, false},
        {"hinge only", false, true, true, false, true, false},
        {"both", true, true, true, true, true, true},
        {"neither", false, false, true, true, true, true},
        {"no current series", true, false, false, true, true, false},
    };
    for (const Case& k : cases) {
        Engine e;
        LogCapture l;
        OptionsScene s;
        Serie* serie = s.addSerie("Serie");
        serie->isPivotingDoorCompatible = k.pivot;
        serie->isHingeDoorCompatible = k.hinge;
        s.manager->initialSerie = k.hasSerie ? "Serie" : "";
        GameObject* panel = s.scene.createObject("Panel", &s.canvas->transform(), test::rect());
        GameObject* hinge = s.scene.createObject("Scharnier", &panel->transform(), test::rect());
        GameObject* pivot = s.scene.createObject("Pivot", &panel->transform(), test::rect());
        auto* chooser = panel->addComponent<hingeOrPivot>();
        chooser->seriesManager = s.manager;
        chooser->hingeChoice = &hinge->transform();
        chooser->pivotChoice = &pivot->transform();
        // Hidden during loading, so that the enable under test comes after the series has become
        // current and the log is cleared.
        panel->setActive(false);
        s.load(e);
        e.step();
        l.clear();

        panel->setActive(true);
        EXPECT_EQ(pivot->activeSelf(), k.pivotShown) << k.what;
        EXPECT_EQ(hinge->activeSelf(), k.hingeShown) << k.what;
        EXPECT_EQ(l.contains(error), k.logged) << k.what;
        // A second off and on brings the error count from 1 to 2, so the choice is evaluated on
        // each enable and not just once.
        panel->setActive(false);
        panel->setActive(true);
        EXPECT_EQ(l.count(LogLevel::Error), k.logged ? 2u : 0u) << k.what << ": logged on every enable";
    }
}

TEST_F(OpeningOptionsTest, AMissingReferenceSkipsItsStepOnly) {
    // Unset before loading. Each missing reference should cost its own step and a logged error,
    // while the rest of the handler carries on.
    o.opties->draairichtingObject = nullptr;
    o.opties->draaiRichtingScrollContent = nullptr;
    o.systems->Sable = nullptr;
    o.slideChoiceB->setActive(false);
    start(Current::Sliding);

    o.opties->open();
    EXPECT_TRUE(log.contains("E doorsight: [Opties] optieKeuzeManager.draairichtingObject is not set"));
    EXPECT_TRUE(log.contains("E doorsight: [Opties] optieKeuzeManager.draaiRichtingScrollContent is not set"));
    EXPECT_TRUE(o.slideChoiceB->activeSelf()) << "the choices are still shown";

    o.systems->runeSelected();
    log.clear();
    o.systems->sableSelected();
    EXPECT_TRUE(log.contains("E doorsight: [SchuifSysteemManager] schuifsysteemManager.Sable is not set"));
    EXPECT_FALSE(o.system("Rune")->activeSelf()) << "the others are still hidden";
    EXPECT_FALSE(o.systems->activeSchuifSysteem);

    // Without the system manager there is no system to clear, yet the sliding flag still has to go
    // back to false.
    o.opties->schuifSysteemManager = nullptr;
    o.opties->setSlidingDoorChosen(true);
    o.opties->setNonSlidingDoor();
    EXPECT_FALSE(o.opties->getIsSlidingDoorChosen());
}

TEST_F(OpeningOptionsTest, GetInstanceSearchesTheLoadedScene) {
    start(Current::NotSliding);
    EXPECT_EQ(optieKeuzeManager::getInstance(), o.opties);
    // Once this object is inactive the lookup finds nothing, so callers have to expect null even
    // while the scene is loaded.
    o.optionsObject->setActive(false);
    EXPECT_EQ(optieKeuzeManager::getInstance(), nullptr) << "no cached instance";
}

TEST_F(OpeningOptionsTest, TheBranchRunsTheBindingsOfTheChosenOpeningType) {
    auto* branch = o.scene.createObject("Verder")->addComponent<SlidingDoorBranch>();
    branch->optieKeuzeManager = o.opties;
    // Bindings name their method as a string, so renaming a handler breaks them without a compile
    // error; the panel checks below catch that.
    branch->whenSliding = {Binding{o.opties, "schuifSystemen", {}}};
    branch->otherwise = {Binding{o.opties, "draairichting", {}}};
    start(Current::NotSliding);

    for (bool sliding : {false, true}) {
        // Both panels are closed and the flag is set before run(), because the branch picks its
        // list by the flag at the time of the call.
        o.opties->close();
        o.opties->setSlidingDoorChosen(sliding);
        branch->run();
        EXPECT_EQ(o.schuifPanel->activeSelf(), sliding) << sliding;
        EXPECT_EQ(o.draairichtingPanel->activeSelf(), !sliding) << sliding;
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

} // namespace
} // namespace ds
