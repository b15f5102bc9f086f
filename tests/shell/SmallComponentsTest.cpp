/*
 * Checks the small shell components one by one in a live engine, with a scripted keyboard, a
 * device profile that can be altered and a captured log. A test builds objects, sets the
 * component's fields, and then either steps the engine or switches the object on and off,
 * depending on when the component acts. Results are read from object state, from process-wide
 * values such as the sleep timeout, or from the log lines of one object. Whether a check comes
 * before or after engine.step() is therefore part of what is being tested.
 */
#include "platform/android/AndroidBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/Sprite.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/SleepTimeout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/AnalyticsEventOnStart.h"
#include "shell/ActiveMark.h"
#include "shell/AnalyticsManager.h"
#include "shell/AndroidAPILevel.h"
#include "shell/BackButtonInvoker.h"
#include "shell/ChosenFill.h"
#include "shell/ClickOnEnable.h"
#include "shell/DebugOnEnable.h"
#include "shell/EmptyNote.h"
#include "shell/ExitOnEscape.h"
#include "shell/ScreenTimeout.h"
#include "shell/ScrollToLeftOnEnable.h"
#include "shell/ScrollToTop.h"
#include "shell/ScrollToTopOnEnable.h"
#include "shell/SingletonComponent.h"
#include "shell/SpriteToggler.h"
#include "shell/hideOnStart.h"
#include "shell/sceneObjectDebugMonitor.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using Lines = std::vector<std::string>;

// The members depend on their order: app takes device, and input takes engine. Members are
// destroyed in reverse, so input goes before the engine it refers to.
class SmallComponents : public ::testing::Test {
protected:
    // Kept as a shared pointer so that a test can change the platform or SDK level after app has
    // been built with it.
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    ScopedApplication app{{.device = device, .headless = true}};
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    LogCapture log;

    // The static cast is valid because the fixture itself gives input a ScriptedInputSource;
    // replacing that source with another type would break it.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    GameObject* object(const std::string& name) { return engine.scene().createObject(name); }
    // Picks out the lines logged under one object's name, in the order they were logged, so that
    // output from other objects in the same test does not disturb the comparison.
    Lines linesOf(const std::string& context) const {
        Lines out;
        for (const LogEntry& e : log.entries())
            if (e.context == context) out.push_back(e.line());
        return out;
    }
};

TEST_F(SmallComponents, ScreenTimeoutPassesTheSettingOrTheCustomSeconds) {
    struct Case {
        SleepTimeSetting setting;
        unsigned seconds;
        int passed;
    };
    // The 30 seconds in the first two cases must be ignored, since seconds count with CustomValue
    // alone. A custom value of 0 is passed on as 0 and does not fall back to a named setting.
    const std::vector<Case> cases = {{SleepTimeSetting::NeverSleep, 30, kSleepNever},
                                     {SleepTimeSetting::SystemSetting, 30, kSleepSystemSetting},
                                     {SleepTimeSetting::CustomValue, 0, 0},
                                     {SleepTimeSetting::CustomValue, 30, 30}};
    for (const Case& c : cases) {
        // Starts from an unrelated value, so that a component which sets nothing fails instead of
        // passing on what the previous case left behind.
        setSleepTimeout(12345);
        auto* timeout = object("Screen")->addComponent<ScreenTimeout>();
        // The fields are filled in after the component is added but before the step, which is when
        // it reads them.
        timeout->sleepTime = c.setting;
        timeout->sleepTimeSeconds = c.seconds;
        engine.step();
        EXPECT_EQ(sleepTimeout(), c.passed) << static_cast<int>(c.setting) << " " << c.seconds;
    }
}

// The room keeps the screen lit while it is up; the screen it returns to hands back to the system.
TEST_F(SmallComponents, ScreenTimeoutOnEnableSetsItEachTimeItsScreenIsShown) {
    GameObject* room = object("Room");
    // Hidden first, so that adding the component does not enable it while sleepTime still has its
    // default.
    room->setActive(false);
    room->addComponent<ScreenTimeoutOnEnable>()->sleepTime = SleepTimeSetting::NeverSleep;
    GameObject* other = object("Other");
    other->addComponent<ScreenTimeoutOnEnable>(); // the system setting
    engine.step();
    EXPECT_EQ(sleepTimeout(), kSleepSystemSetting);
    for (int visit = 0; visit < 2; ++visit) {
        other->setActive(false);
        room->setActive(true);
        // No frame runs between the switch and this check: the timeout has to be set within
        // setActive itself.
        EXPECT_EQ(sleepTimeout(), kSleepNever) << "visit " << visit;
        room->setActive(false);
        other->setActive(true);
        EXPECT_EQ(sleepTimeout(), kSleepSystemSetting) << "visit " << visit;
    }
}

// The note shows while no list on screen has an item to show; hidden items and hidden lists do not count.
TEST_F(SmallComponents, EmptyNoteShowsWhileNoListOnScreenHasAnItem) {
    GameObject* turning = object("Klinken");
    GameObject* sliding = object("Schuifbeslag");
    GameObject* note = object("Leeg");
    auto* empty = object("Lijsten")->addComponent<EmptyNote>();
    empty->lists = {&turning->transform(), &sliding->transform()};
    empty->note = note;
    // The note is brought up to date by a frame, so each change below is followed by a step before
    // it is checked.
    engine.step();
    EXPECT_TRUE(note->activeSelf()) << "no items at all";
    GameObject* item = engine.scene().createObject("Lyra", &sliding->transform());
    engine.step();
    EXPECT_FALSE(note->activeSelf()) << "one item in the second list";
    // A hidden item is still a child of its list, so counting children would not be enough.
    item->setActive(false);
    engine.step();
    EXPECT_TRUE(note->activeSelf()) << "its only item is hidden";
    item->setActive(true);
    sliding->setActive(false);
    engine.step();
    EXPECT_TRUE(note->activeSelf()) << "the list with the item is not on screen";
    sliding->setActive(true);
    engine.step();
    EXPECT_FALSE(note->activeSelf());
}

// The chip is filled while its mark shows and gets its own colour back when the mark goes.
TEST_F(SmallComponents, ChosenFillFollowsTheMark) {
    GameObject* chip = object("Chip");
    auto* image = chip->addComponent<Image>();
    image->color = {0.9f, 0.9f, 0.9f, 1};
    GameObject* mark = engine.scene().createObject("Selected", &chip->transform());
    mark->setActive(false);
    auto* fill = chip->addComponent<ChosenFill>();
    fill->mark = mark;
    fill->image = image;
    fill->chosenColor = {1, 0.8f, 0.7f, 1};
    // This frame runs with the mark hidden and must leave the chip's grey as it is; the same grey
    // is expected back at the end.
    engine.step();
    EXPECT_EQ(image->color, (Color{0.9f, 0.9f, 0.9f, 1}));
    mark->setActive(true);
    engine.step();
    EXPECT_EQ(image->color, fill->chosenColor);
    mark->setActive(false);
    engine.step();
    EXPECT_EQ(image->color, (Color{0.9f, 0.9f, 0.9f, 1})) << "the chip's own colour again";
}

// The mark follows its objects however they were shown or hidden, on the next frame.
TEST_F(SmallComponents, ActiveMarkShowsWhileOneOfItsObjectsIsActiveInTheScene) {
    GameObject* parent = object("Sheets");
    GameObject* first = engine.scene().createObject("First", &parent->transform());
    GameObject* second = object("Second");
    second->setActive(false);
    GameObject* mark = object("Mark");
    auto* active = object("Indicator")->addComponent<ActiveMark>();
    active->objects = {first, second};
    active->mark = mark;
    // Hidden by hand, so that the first check proves the component turns the mark on.
    mark->setActive(false);
    engine.step();
    EXPECT_TRUE(mark->activeSelf()) << "the first is active";
    first->setActive(false);
    engine.step();
    EXPECT_FALSE(mark->activeSelf()) << "neither is";
    second->setActive(true);
    engine.step();
    EXPECT_TRUE(mark->activeSelf()) << "the second is";
    second->setActive(false);
    first->setActive(true);
    // The first object is switched on itself but sits under the hidden parent, and the second is
    // off, so neither counts. A check of each object's own flag would wrongly show the mark.
    parent->setActive(false);
    engine.step();
    EXPECT_FALSE(mark->activeSelf()) << "an object under a hidden parent is not active in the scene";
    parent->setActive(true);
    active->objects.push_back(Ref<GameObject>{}); // an unset entry counts as hidden
    engine.step();
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(active->isCurrent());
}

TEST_F(SmallComponents, ClickOnEnableClicksItsButtonEachTimeItIsShown) {
    GameObject* tool = object("Tool");
    int clicks = 0;
    // The button and its listener come before ClickOnEnable. The object is already active, so
    // adding that component clicks at once, and a later listener would miss the click.
    tool->addComponent<Button>()->addListener([&] { ++clicks; });
    tool->addComponent<ClickOnEnable>();
    EXPECT_EQ(clicks, 1);
    engine.step();
    EXPECT_EQ(clicks, 1) << "shown once, clicked once";
    tool->setActive(false);
    tool->setActive(true);
    EXPECT_EQ(clicks, 2);
    // Without a button the component logs an error under the object's name and the test carries
    // on.
    object("NoButton")->addComponent<ClickOnEnable>();
    EXPECT_TRUE(log.contains("E doorsight: [NoButton] ClickOnEnable needs a button on its own object"));
}

TEST_F(SmallComponents, ScreenTimeoutSettingsAreNamedInSceneData) {
    SceneBuildResult built = buildScene(R"json({ "objects": [ { "components": [
        { "type": "ScreenTimeout", "sleepTime": "NeverSleep" } ] } ] })json",
                                        "screen.json");
    // Lists each problem before the assertion below stops the test, so that a failure shows its
    // cause.
    for (const SceneProblem& p : built.problems) ADD_FAILURE() << p.text();
    ASSERT_TRUE(built.ok());
    engine.setScene(std::move(built.scene));
    engine.step();
    EXPECT_EQ(sleepTimeout(), kSleepNever);
    const auto* timeout = engine.scene().findFirstComponent<ScreenTimeout>();
    // Reflection gives the setting as an index: NeverSleep comes first and reads as 0.
    EXPECT_EQ(timeout->typeInfo()->findField("sleepTime")->get(*timeout), Value(0LL)) << "its place among the names";

    SceneBuildResult wrong = buildScene(R"json({ "objects": [ { "components": [
        { "type": "ScreenTimeout", "sleepTime": "Sometimes" } ] } ] })json",
                                        "screen.json");
    // An unknown name is returned as a problem, not thrown, and its text lists the accepted names
    // in their order.
    ASSERT_EQ(wrong.problems.size(), 1u);
    EXPECT_NE(wrong.problems[0].text().find("NeverSleep, SystemSetting, CustomValue"), std::string::npos)
        << wrong.problems[0].text();
}

TEST_F(SmallComponents, ExitOnEscapeQuitsOnTheFirstFrameThatSeesTheKeyHeld) {
    GameObject* screen = object("Screen");
    screen->setActive(false);
    screen->addComponent<ExitOnEscape>();
    engine.step();
    script().pressKey("escape");
    engine.step();
    // Two frames pass with the key down, so by the time the screen appears the key is merely held
    // and no longer newly pressed. The component has to look at the held state to quit.
    engine.step();
    ASSERT_FALSE(engine.quitRequested()) << "nothing listens yet";
    screen->setActive(true); // the key went down frames ago and is still held
    engine.step();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SmallComponents, BackButtonInvokerClicksOncePerPressOnAndroidOnly) {
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Desktop}) {
        SCOPED_TRACE(runtimePlatformName(platform));
        device->platform = platform;
        GameObject* back = object("Back");
        auto* button = back->addComponent<Button>();
        button->interactable = false; // the back key does not ask
        int clicks = 0;
        button->addListener([&] { ++clicks; });
        back->addComponent<BackButtonInvoker>();
        for (int press = 0; press < 2; ++press) {
            script().pressKey("escape");
            // The key stays down for three frames, yet the press must count as one click.
            for (int frame = 0; frame < 3; ++frame) engine.step();
            script().releaseKey("escape");
            // Lets a frame see the key up; otherwise the next pressKey would look like the same
            // press going on.
            engine.step();
        }
        EXPECT_EQ(clicks, platform == RuntimePlatform::Android ? 2 : 0);
        // Removes this round's object and its invoker before the platform changes, so that the
        // next round has just its own button listening.
        destroy(back);
        engine.step();
    }
}

// A screen opened over another (a sheet in the room) has its own back button: a press steps back
// out of the screen on top, not out of the one under it; with that one closed the next press does.
TEST_F(SmallComponents, TheBackButtonEnabledLastTakesThePress) {
    device->platform = RuntimePlatform::Android;
    std::vector<std::string> clicked;
    auto backButton = [&](const char* name) {
        GameObject* go = object(name);
        // The name is captured by value because the parameter is gone once backButton returns;
        // clicked outlives the listeners' use and is captured by reference.
        go->addComponent<Button>()->addListener([&clicked, name] { clicked.push_back(name); });
        go->addComponent<BackButtonInvoker>();
        return go;
    };
    backButton("Room");
    GameObject* sheet = backButton("Sheet");
    engine.step();
    auto press = [&] {
        script().pressKey("escape");
        engine.step();
        script().releaseKey("escape");
        engine.step();
    };
    press();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Sheet"}));
    // Hiding the sheet takes it out of the running, and Room gets the next press without being
    // enabled again.
    sheet->setActive(false);
    press();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Sheet", "Room"}));
    sheet->setActive(true); // shown again: on top again
    press();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Sheet", "Room", "Sheet"}));
}

// The door list's back button opens the series sheet, which quits on a held back key: the press
// that went back must not also quit, however long it is held; a new press on that sheet does.
TEST_F(SmallComponents, APressThatWentBackDoesNotQuitTheScreenItOpened) {
    device->platform = RuntimePlatform::Android;
    GameObject* series = object("Series");
    series->addComponent<ExitOnEscape>();
    // No frame has run since ExitOnEscape was added, so it has not looked at the key before being
    // hidden.
    series->setActive(false);
    GameObject* back = object("Back");
    auto* button = back->addComponent<Button>();
    // The switch happens inside the click, so the screen that quits on a held key becomes active
    // while that very key is down.
    button->addListener([&] {
        back->setActive(false);
        series->setActive(true);
    });
    back->addComponent<BackButtonInvoker>();
    engine.step();
    script().pressKey("escape");
    // The first frame goes back; the other nine hold the key with Series on screen and must not
    // quit.
    for (int frame = 0; frame < 10; ++frame) engine.step();
    EXPECT_TRUE(series->activeSelf());
    EXPECT_FALSE(engine.quitRequested());
    script().releaseKey("escape");
    // A frame with the key up ends the used press, so that the next one counts as new for
    // ExitOnEscape.
    engine.step();
    script().pressKey("escape");
    engine.step();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SmallComponents, AndroidApiLevelIsReadOnceAndCached) {
    device->androidSdkLevel = 26;
    // The cache lasts for the whole process, so this may be a level other than 26. The checks
    // below are relative for that reason: with 26 cached, the device goes to 31, Level() stays at
    // 26 and Get() gives 31.
    const int first = AndroidAPILevel::Level(); // cached by this read or by an earlier one in this run
    device->androidSdkLevel = first + 5;
    EXPECT_EQ(AndroidAPILevel::Level(), first);
    EXPECT_EQ(AndroidAPILevel::Get(), first + 5) << "Get reads the platform every time";
    EXPECT_EQ(AndroidClass::openHandles(), 0);
}

TEST_F(SmallComponents, AndroidApiLevelReadErrorReachesTheCallerWithTheHandleReleased) {
    device->platform = RuntimePlatform::Desktop;
    // Compared with the count beforehand instead of zero, so that the test judges this one call.
    const int before = AndroidClass::openHandles();
    EXPECT_THROW(AndroidAPILevel::Get(), BridgeError);
    EXPECT_EQ(AndroidClass::openHandles(), before);
}

TEST_F(SmallComponents, HideOnStartHidesOnlyObjectsOfTheFirstMoments) {
    GameObject* early = object("Early");
    early->addComponent<hideOnStart>();
    // No step has run, so the object is hidden as the component is added.
    EXPECT_FALSE(early->activeSelf()) << "created at time 0";
    for (int i = 0; i < 10; ++i) engine.step(); // 9 frames of 1/60 s: 0.15 s after start
    // At 0.15 s the clock is past the default startTreshold of 0.1, so this object must stay
    // visible.
    GameObject* late = object("Late");
    late->addComponent<hideOnStart>();
    EXPECT_TRUE(late->activeSelf());
}

TEST_F(SmallComponents, ScrollResetsMoveOneCoordinateOnly) {
    GameObject* content = object("Content");
    content->transform().setLocalPosition(Vec3(3, 4, 5));
    // Hidden while the three components are added and given their values, so that they act
    // together on the later setActive(true).
    content->setActive(false);
    auto* top = content->addComponent<ScrollToTop>();
    top->resetYValue = -10;
    content->addComponent<ScrollToTopOnEnable>()->resetYValue = 20;
    content->addComponent<ScrollToLeftOnEnable>()->resetXValue = 7;
    content->setActive(true);
    // From (3, 4, 5) the two OnEnable components set x to 7 and y to 20, and z is left alone. The
    // -10 of ScrollToTop does not appear, because that component waits for a call to
    // scrollToTop().
    EXPECT_EQ(content->transform().localPosition(), Vec3(7, 20, 5));
    content->transform().setLocalPosition(Vec3(1, 2, 3));
    top->scrollToTop();
    EXPECT_EQ(content->transform().localPosition(), Vec3(1, -10, 3));
}

TEST_F(SmallComponents, SpriteTogglerSettersLeaveTheStateThatToggleFlips) {
    auto on = std::make_shared<Sprite>();
    auto off = std::make_shared<Sprite>();
    GameObject* go = object("Toggle");
    auto* image = go->addComponent<Image>();
    auto* toggler = go->addComponent<SpriteToggler>();
    toggler->image = image;
    toggler->onSprite = on;
    toggler->offSprite = off;
    // One call on the toggler, with the sprite and the state expected right after it.
    struct Step {
        void (SpriteToggler::*call)();
        std::shared_ptr<Sprite> shown;
        bool isOn;
    };
    toggler->isOn = false;
    // The steps run in order on the same toggler, so each row builds on the state left by the one
    // before. The setters change the picture but not isOn, which is why the picture and the state
    // can disagree: after the first step the on sprite shows while isOn is false.
    const std::vector<Step> steps = {
        {&SpriteToggler::setOnSprite, on, false},
        {&SpriteToggler::toggleSprite, on, true}, // it was off, so on is shown again
        {&SpriteToggler::toggleSprite, off, false},
        {&SpriteToggler::setOnSprite, on, false},
        {&SpriteToggler::setOffSprite, off, false},
        {&SpriteToggler::toggleSprite, on, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        (toggler->*steps[i].call)();
        EXPECT_EQ(image->sprite, steps[i].shown) << "step " << i;
        EXPECT_EQ(toggler->isOn, steps[i].isOn) << "step " << i;
    }
}

TEST_F(SmallComponents, DiagnosticsLogTheirSteps) {
    GameObject* plain = object("Plain");
    plain->addComponent<DebugOnEnable>();
    GameObject* watched = object("Watched");
    watched->setActive(false);
    // Set while the object is hidden, so that the flag is in place before the object is enabled
    // and started.
    watched->addComponent<sceneObjectDebugMonitor>()->breakOnStart = true;
    watched->setActive(true);
    engine.step();
    watched->setActive(false);
    plain->setActive(false);
    plain->setActive(true);
    // Plain was enabled twice and disabled once, and just the disabling leaves a line.
    EXPECT_EQ(linesOf("Plain"), (Lines{"I doorsight: [Plain] disabled"}));
    EXPECT_EQ(linesOf("Watched"),
              (Lines{"I doorsight: [Watched] created", "I doorsight: [Watched] enabled", "I doorsight: [Watched] started",
                     "I doorsight: [Watched] debugger break requested; no debugger attached",
                     "I doorsight: [Watched] disabled"}));
}

// Passing itself as the template argument gives Solo an instantiation of its own, separate from
// those of other singleton types.
class Solo : public SingletonComponent<Solo> {};

TEST_F(SmallComponents, SingletonKeepsTheNewestInstanceAndReportsALiveOlderOne) {
    auto* first = object("First")->addComponent<Solo>();
    EXPECT_EQ(Solo::instance(), first);
    EXPECT_TRUE(linesOf("First").empty());
    auto* second = object("Second")->addComponent<Solo>();
    EXPECT_EQ(Solo::instance(), second);
    EXPECT_EQ(linesOf("Second"), (Lines{"E doorsight: [Second] Error: Singleton 'Second' is already initialized."}));
    // Destroying the registered instance clears the pointer after a frame. It does not return to
    // First, although that object is still alive.
    destroy(&second->gameObject());
    engine.step();
    EXPECT_EQ(Solo::instance(), nullptr);
    // First still exists here too, but the report looks at the registered instance alone, so Third
    // registers without an error.
    object("Third")->addComponent<Solo>();
    EXPECT_TRUE(linesOf("Third").empty()) << "the registered one is gone";
}

TEST(AnalyticsEvents, NameBeforeTheFirstCommaWithBlanksAndHyphensMadeUnderscores) {
    struct Case {
        std::string description, name, parameters;
    };
    // Each blank or hyphen becomes its own underscore and runs are not merged: the " - " in "open
    // - brochure" gives three. Parameters keep their text unchanged, later commas included, so
    // "pdf,nl" stays whole.
    const std::vector<Case> cases = {
        {"Door chosen,Morrow", "Door_chosen", "Morrow"},
        {"share-tap", "share_tap", "share-tap"}, // no comma: the whole description both ways
        {"open - brochure,pdf,nl", "open___brochure", "pdf,nl"},
        {",orphan", "", "orphan"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const AnalyticsEvent e = parseAnalyticsEvent(c.description);
        EXPECT_EQ(e.name, c.name) << c.description;
        EXPECT_EQ(e.parameters, c.parameters) << c.description;
    }
}

TEST_F(SmallComponents, AnalyticsEventOnStartLogsTheEventAndSendsNothing) {
    auto* manager = object("Analytics")->addComponent<AnalyticsManager>();
    auto* onStart = object("Opened")->addComponent<AnalyticsEventOnStart>();
    onStart->analyticsManager = manager;
    // Split at the comma, this gives the event name Screen_opened and the parameter Main. The line
    // is logged under the manager's object, not under Opened, which is why the check looks at
    // "Analytics".
    onStart->customEventParameters = "Screen opened,Main";
    // Left without a manager, it must report the unset field under its own name and must not keep
    // the wired component from logging its event in the same frame.
    object("Unwired")->addComponent<AnalyticsEventOnStart>();
    engine.step();
    EXPECT_EQ(linesOf("Analytics"),
              (Lines{"I doorsight: [Analytics] Analytics event \"Screen_opened\" with parameters \"Main\" (kept on the device)"}));
    EXPECT_EQ(linesOf("Unwired"), (Lines{"E doorsight: [Unwired] AnalyticsEventOnStart.analyticsManager is not set"}));
}

} // namespace
} // namespace ds
