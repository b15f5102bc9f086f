/*
 * Pins what the reflection registry exposes for the shell components: first the names and order of
 * their fields, then values that a newly made component holds. Both tests walk a table of cases
 * and ask by type name, so no component header is needed here. When a listed type gains, loses,
 * renames or moves a field, or a listed default changes, the tables have to change with it.
 */
#include "support/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

using Names = std::vector<std::string>;

// Scene files name these fields; their order is the declaration order that dumps and editors show.
TEST(ShellReflection, SceneFieldsInDeclarationOrder) {
    struct Case {
        std::string type;
        Names fields;
    };
    // Names are compared letter for letter, so spellings such as startTreshold are part of the
    // scene format. An empty list states that the type exposes no fields.
    const std::vector<Case> cases = {
        {"ExtractFilesFromObb", {"filePathsInObb", "loadSceneName", "alwaysExtractFiles", "debugInEditor"}},
        {"ExtractionProgress", {"extractor", "bar", "label"}},
        {"LoadNextSceneImmediately", {"loadSceneName"}},
        {"VersionChecker", {"versieIntroTekst"}},
        {"PanelManager", {"debugStartingPanel", "panels"}},
        {"enableOnlyOnce", {"identifier", "target", "targetArKit", "AutomaticallySetDisplayed", "arManager"}},
        {"ScreenTimeout", {"sleepTime", "sleepTimeSeconds"}},
        {"ScreenTimeoutOnEnable", {"sleepTime", "sleepTimeSeconds"}},
        {"ExitOnEscape", {}},
        {"BackButtonInvoker", {}},
        {"ClickOnEnable", {}},
        {"hideOnIos", {}},
        {"hideOnStart", {"startTreshold"}},
        {"ScrollToTop", {"resetYValue"}},
        {"ScrollToTopOnEnable", {"resetYValue"}},
        {"ScrollToLeftOnEnable", {"resetXValue"}},
        {"SpriteToggler", {"image", "offSprite", "onSprite", "isOn"}},
        {"DebugOnEnable", {}},
        {"sceneObjectDebugMonitor", {"breakOnEnable", "breakOnDisable", "breakOnAwake", "breakOnStart"}},
        {"watchDog", {"debugText", "optieKeuzeManager"}},
        {"AnalyticsEventOnStart", {"analyticsManager", "customEventParameters"}},
        {"AnalyticsManager", {}},
    };
    // Comparing whole vectors catches a missing, extra or swapped name alike.
    for (const Case& c : cases) EXPECT_EQ(test::registeredFieldNames(c.type), c.fields) << c.type;
}

// What a component starts with when the scene leaves the field out.
TEST(ShellReflection, DefaultsOfFieldsTheSceneLeavesOut) {
    struct Case {
        std::string type, field;
        Value value;
    };
    // Values are compared as Value, whatever the field's own type. A setting with named choices is
    // given as its place among the names counted from zero, hence 1 for SystemSetting.
    const std::vector<Case> cases = {
        {"ExtractFilesFromObb", "filePathsInObb",
         Value::List{"ArTracking/YourDataSetNameHere.dat", "ArTracking/YourDataSetNameHere.xml", "YourMovieFileNameHere.m4v"}},
        {"ExtractFilesFromObb", "alwaysExtractFiles", false},
        {"VersionChecker", "versieIntroTekst", "App versienummer: "},
        {"enableOnlyOnce", "AutomaticallySetDisplayed", true},
        {"ScreenTimeout", "sleepTime", 1LL}, // SystemSetting, second of the names
        {"ScreenTimeout", "sleepTimeSeconds", 0LL},
        {"hideOnStart", "startTreshold", 0.1f},
        {"SpriteToggler", "isOn", true},
        {"sceneObjectDebugMonitor", "breakOnAwake", false},
    };
    for (const Case& c : cases) EXPECT_EQ(test::newComponentValue(c.type, c.field), c.value) << c.type << "." << c.field;
}

} // namespace
} // namespace ds
