/*
 * Runs a help object through whole app starts and checks which of its two variants is active
 * afterwards and what is left in the settings. Each start() builds a new engine and scene, steps
 * one frame, applies an optional callback and reports the two active flags. The settings store
 * belongs to the fixture's app and outlives those engines, so the "help.placing" key written by
 * one start decides what the next one shows. Calls within a test therefore depend on their order.
 */
#include "placement/ARManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/SettingsStore.h"
#include "shell/enableOnlyOnce.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace ds {
namespace {

class enableOnlyOnceTest : public ::testing::Test {
protected:
    // Declared before app, which takes a path inside it, so the folder is also removed only after
    // app is destroyed.
    test::TempDir dir;
    ScopedApplication app{{.persistentDataPath = dir / "data", .headless = true}};
    SettingsStore& settings() { return SettingsStore::shared(); }

    // The active flags of the two targets; the defaulted comparison lets one EXPECT_EQ check both.
    struct Shown {
        bool arKit = false, plain = false;
        bool operator==(const Shown&) const = default;
    };
    // One start of the app with the help object, on a phone that places on the floor unless
    // `ground` is false; `then` runs on it after the first frame.
    Shown start(bool automatically = true, const std::function<void(enableOnlyOnce&)>& then = {}, bool ground = true) {
        Engine engine;
        Scene& scene = engine.scene();
        GameObject* arKit = scene.createObject("HelpAR");
        GameObject* plain = scene.createObject("Help");
        // Both variants begin hidden, so one that is active at the end was switched on during this
        // start.
        arKit->setActive(false);
        plain->setActive(false);
        GameObject* arObject = scene.createObject("ARManager");
        arObject->setActive(false); // only its flags are read here
        auto* ar = arObject->addComponent<ARManager>();
        ar->trackerGroundSupport = ground;
        auto* help = scene.createObject("HelpOnce")->addComponent<enableOnlyOnce>();
        help->identifier = "help.placing";
        help->target = plain;
        help->targetArKit = arKit;
        help->AutomaticallySetDisplayed = automatically;
        help->arManager = ar;
        // Steps only after every field is set, because the help component reads them when it
        // starts.
        engine.step();
        if (then) then(*help);
        return {arKit->activeSelf(), plain->activeSelf()};
    }
};

TEST_F(enableOnlyOnceTest, ShowsTheArVariantAtStartUntilMarkedDisplayed) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> before;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"absent", [](SettingsStore&) {}, true},
        {"displayed", [](SettingsStore& s) { s.setInt("help.placing", 1); }, false},
        {"another number", [](SettingsStore& s) { s.setInt("help.placing", 2); }, true},
        {"not an integer", [](SettingsStore& s) { s.setString("help.placing", "1"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's start may have left a 1 under the key, which would hide the help in
        // this one.
        settings().deleteKey("help.placing");
        c.before(settings());
        EXPECT_EQ(start(), (Shown{c.shown, false}));
    }
}

// A phone that cannot place on the floor is not first told to tap it.
TEST_F(enableOnlyOnceTest, TheFirstShowingIsTheVariantOfThePhonesMode) {
    EXPECT_EQ(start(true, {}, false), (Shown{false, true}));
    // Showing the plain variant marks the same key as the AR one does.
    EXPECT_EQ(settings().getInt("help.placing"), 1);
}

TEST_F(enableOnlyOnceTest, FirstStartMarksTheHelpSoTheSecondStartDoesNotShowIt) {
    EXPECT_EQ(start(), (Shown{true, false}));
    EXPECT_EQ(settings().getInt("help.placing"), 1);
    EXPECT_EQ(start(), (Shown{false, false}));
}

TEST_F(enableOnlyOnceTest, WithoutAutomaticMarkingItShowsAtEveryStartUntilSetDisplayed) {
    EXPECT_EQ(start(false), (Shown{true, false}));
    // The callback runs after the first frame, so this start still shows the help; the mark only
    // takes effect in the start below.
    EXPECT_EQ(start(false, [](enableOnlyOnce& help) { help.setDisplayed(); }), (Shown{true, false}));
    EXPECT_EQ(start(false), (Shown{false, false}));
}

TEST_F(enableOnlyOnceTest, ResetDisplayedShowsItAgainAtTheNextStart) {
    start();
    // Hidden because the start above marked the key; the reset comes after that decision and
    // changes only the next start.
    EXPECT_EQ(start(true, [](enableOnlyOnce& help) { help.resetDisplayed(); }), (Shown{false, false}));
    EXPECT_FALSE(settings().hasKey("help.placing"));
    EXPECT_EQ(start(), (Shown{true, false}));
}

TEST_F(enableOnlyOnceTest, ShowHelpPicksTheVariantByArSupportAndLeavesTheStoreAlone) {
    struct Case {
        bool arCore, ground;
        Shown shown;
    };
    const std::vector<Case> cases = {
        {false, false, {false, true}}, {true, false, {true, false}}, {false, true, {true, false}}, {true, true, {true, false}}};
    // Marked as displayed, so start-up shows nothing and whatever is active comes from showHelp().
    settings().setInt("help.placing", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arCoreSupport " << c.arCore << ", trackerGroundSupport " << c.ground);
        EXPECT_EQ(start(true,
                        [&](enableOnlyOnce& help) {
                            help.arManager->arCoreSupport = c.arCore;
                            help.arManager->trackerGroundSupport = c.ground;
                            help.showHelp();
                        }),
                  c.shown);
        EXPECT_EQ(settings().getInt("help.placing"), 1);
    }
}

} // namespace
} // namespace ds
