/*
 * Checks how device profiles are found, read and checked. findDeviceProfile takes a built-in name
 * or a file path and reports a failure through one error string, while parseDeviceProfile works on
 * text in memory and fills a list of errors. Both give a result that tests false when there is no
 * valid profile. A table of faulty texts fixes the exact messages, and the remaining tests cover
 * comments, defaults and the device state derived from a profile.
 */
#include "platform/assets/AssetLibrary.h"
#include "platform/core/FileSystem.h"
#include "platform/device/DeviceProfile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using test::TempDir;

TEST(DeviceProfile, BuiltInProfilesLoadThroughTheAssetLibrary) {
    std::string error;
    auto ground = findDeviceProfile("phone-ground", error);
    // An assertion rather than an expectation, since the lines below dereference the profile.
    ASSERT_TRUE(ground) << error;
    EXPECT_EQ(ground->name, "phone-ground");
    EXPECT_EQ(ground->platform, RuntimePlatform::Android);
    EXPECT_EQ(ground->locale, "nl_NL");
    EXPECT_TRUE(ground->gyroscope);
    EXPECT_TRUE(ground->deviceTracker);
    EXPECT_EQ(ground->fusionProvider, FusionProvider::PlatformSensorFusion);
    EXPECT_TRUE(ground->runsFromExpansionFile);

    auto fallback = findDeviceProfile("phone-fallback", error);
    ASSERT_TRUE(fallback) << error;
    EXPECT_FALSE(fallback->gyroscope);
    EXPECT_FALSE(fallback->deviceTracker);
    EXPECT_EQ(fallback->fusionProvider, FusionProvider::VisionOnly);

    EXPECT_EQ(findDeviceProfile("phone-ground", error), ground) << "loaded once, shared";
    // The short name stands for devices/<name>.json in the asset library. Comparing the pointers
    // shows that both ways lead to the same loaded profile.
    EXPECT_EQ(AssetLibrary::global().load<DeviceProfile>("devices/phone-fallback.json"), fallback);
}

TEST(DeviceProfile, FilePathAndUnknownName) {
    TempDir dir;
    const std::string file = dir / "tablet.json";
    // writeAllText returns an empty string on success and the error text otherwise. The file
    // deliberately leaves out the device tracker, to test its default.
    ASSERT_EQ(writeAllText(file, R"({"screen": {"width": 2048, "height": 1536, "density": 264},
        "orientation": "LandscapeLeft", "locale": "en_US", "platform": "Desktop", "androidSdkLevel": 33,
        "runsFromExpansionFile": false, "ar": {"fusionProvider": "INVALID_OPERATION"}})"),
              "");
    std::string error;
    auto tablet = findDeviceProfile(file, error);
    ASSERT_TRUE(tablet) << error;
    // The JSON holds no name; it is taken from the file name without its extension.
    EXPECT_EQ(tablet->name, "tablet");
    EXPECT_EQ(tablet->screenWidth, 2048);
    EXPECT_EQ(tablet->screenDensity, 264);
    EXPECT_EQ(tablet->orientation, ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(tablet->platform, RuntimePlatform::Desktop);
    EXPECT_EQ(tablet->androidSdkLevel, 33);
    EXPECT_EQ(tablet->fusionProvider, FusionProvider::InvalidOperation);
    EXPECT_TRUE(tablet->deviceTracker) << "left out: the default";

    const DeviceState state = initialDeviceState(*tablet);
    EXPECT_EQ(state.screenWidth, 2048);
    EXPECT_EQ(state.screenHeight, 1536);
    EXPECT_EQ(state.screenDpi, 264);
    EXPECT_EQ(state.screenOrientation, ScreenOrientation::LandscapeLeft);
    // The one orientation in the profile sets both the screen's and the device's orientation.
    EXPECT_EQ(state.orientation, DeviceOrientation::LandscapeLeft);

    EXPECT_FALSE(findDeviceProfile("phone-nothing", error));
    // The error names the path that was tried, not just the short name that was asked for.
    EXPECT_NE(error.find("devices/phone-nothing.json"), std::string::npos) << error;
    EXPECT_FALSE(findDeviceProfile("../secrets", error));
}

// One faulty text with the complete list of messages it must give. The name becomes part of the
// test's name, so GoogleTest needs it to be unique and made of letters, digits or underscores.
struct BadProfile {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
};

class DeviceProfileErrors : public ::testing::TestWithParam<BadProfile> {};

TEST_P(DeviceProfileErrors, NameThePathAndWhatWasExpected) {
    std::vector<std::string> errors;
    // "p.json" is only the label put in front of each message; no file is opened.
    EXPECT_FALSE(parseDeviceProfile(GetParam().text, "p.json", errors));
    // Compares the whole list, so one parse has to report every problem, in a fixed order. That
    // order is the parser's own: the message about orientation precedes the one about locale
    // although the text has them the other way round, and unknown members of an object come before
    // its bad values.
    EXPECT_EQ(errors, GetParam().errors);
}

// Some columns and limits can be worked out. In NestedTooDeep the text before the first bracket is
// 9 characters long and the outer object is level 1, so the bracket at column 521 is the 512th
// list and opens level 513, one too many. NumberOverflow fails while the JSON is read, as 1e400
// does not fit a double, whereas 1e300 does fit and is caught by the range check. HugeMemberName
// keeps 57 letters and adds three dots, 60 characters in all. In RoomOutOfShape behind equals
// depth, and 3 is not less than 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceProfileErrors,
    ::testing::Values(
        BadProfile{"NotJson", "{ screen: ",
                   {"p.json: not valid JSON: parse error at line 1, column 3: syntax error while parsing object key - "
                    "invalid literal; last read: '{ s'; expected string literal"}},
        BadProfile{"NumberOverflow", R"({"androidSdkLevel": 1e400})",
                   {"p.json: not valid JSON: parse error at line 1, column 21: number overflow parsing '1e400'"}},
        BadProfile{"NestedTooDeep", R"({"room": )" + std::string(600, '[') + std::string(600, ']') + "}",
                   {"p.json: not valid JSON: parse error at line 1, column 521: lists and objects nested deeper than 512 "
                    "levels"}},
        BadProfile{"NotAnObject", "[1, 2]", {"p.json: $: expected an object"}},
        BadProfile{"WrongTypes",
                   R"({"screen": {"width": "wide", "density": -3}, "gyroscope": 1})",
                   {"p.json: $.screen.width: expected a whole number from 64 to 4096",
                    "p.json: $.screen.density: expected a number from 50 to 1000", "p.json: $.gyroscope: expected true or false"}},
        // a screen like this was accepted and its read-back for a screenshot aborted the run
        BadProfile{"ScreenNoPhoneHas", R"({"screen": {"width": 1000000, "height": 4097, "density": 1e30}})",
                   {"p.json: $.screen.width: expected a whole number from 64 to 4096",
                    "p.json: $.screen.height: expected a whole number from 64 to 4096",
                    "p.json: $.screen.density: expected a number from 50 to 1000"}},
        // 1e300 became an infinite room that vanished from the picture
        BadProfile{"RoomBeyondFloatRange", R"({"room": {"width": 1e300, "height": 1e-300}, "androidSdkLevel": 1000})",
                   {"p.json: $.androidSdkLevel: expected a whole number from 1 to 100",
                    "p.json: $.room.width: expected a number from 0.5 to 100",
                    "p.json: $.room.height: expected a number from 0.5 to 100"}},
        BadProfile{"UnknownNames",
                   R"({"ar": {"fusionProvider": "FULL_FUSION", "tracker": true}, "platfrom": "Android"})",
                   {"p.json: $.platfrom: unknown member", "p.json: $.ar.tracker: unknown member",
                    "p.json: $.ar.fusionProvider: expected one of \"PLATFORM_SENSOR_FUSION\", \"TRACKER_SENSOR_FUSION\", "
                    "\"VISION_ONLY\", \"INVALID_OPERATION\""}},
        // a member name is printed as far as it helps
        BadProfile{"HugeMemberName", "{\"" + std::string(1 << 20, 'n') + "\": 1}",
                   {"p.json: $." + std::string(57, 'n') + "...: unknown member"}},
        BadProfile{"EmptyLocale", R"({"locale": "", "orientation": "Sideways"})",
                   {"p.json: $.orientation: expected one of \"Portrait\", \"PortraitUpsideDown\", \"LandscapeLeft\", "
                    "\"LandscapeRight\"",
                    "p.json: $.locale: expected a non-empty string"}},
        BadProfile{"RoomOutOfShape", R"({"room": {"width": 0, "depth": 3, "behind": 3, "door": 1}})",
                   {"p.json: $.room.door: unknown member", "p.json: $.room.width: expected a number from 0.5 to 100",
                    "p.json: $.room.behind: expected less than the room's depth"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceProfile, CommentsAreAllowed) {
    std::vector<std::string> errors;
    auto p = parseDeviceProfile("// phone\n{ /* sdk */ \"androidSdkLevel\": 21 }", "c.json", errors);
    // The list could be empty even when parsing fails, so it is checked before its first entry is
    // printed.
    ASSERT_TRUE(p) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(p->androidSdkLevel, 21);
}

TEST(DeviceProfile, RoomMembersLeftOutKeepTheirDefaults) {
    std::vector<std::string> errors;
    // The depth is left out, so behind is measured against the default depth, which must be more
    // than 0.5 for this text to be accepted.
    auto p = parseDeviceProfile(R"({"room": {"width": 6.5, "behind": 0.5}})", "r.json", errors);
    ASSERT_TRUE(p) << (errors.empty() ? "" : errors[0]);
    EXPECT_FLOAT_EQ(p->room.width, 6.5f);
    EXPECT_FLOAT_EQ(p->room.behind, 0.5f);
    // Compared with a freshly built SimulatedRoom rather than with fixed numbers, so the test
    // still holds when the defaults change.
    EXPECT_FLOAT_EQ(p->room.depth, SimulatedRoom{}.depth);
    EXPECT_FLOAT_EQ(p->room.height, SimulatedRoom{}.height);
}

} // namespace
} // namespace ds
