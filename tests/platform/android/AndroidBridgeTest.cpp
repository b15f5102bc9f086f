/*
 * Checks the Java-style bridge from class lookup to the recorded share. Calls go through class and
 * object handles; starting a chooser on the current activity turns the intent's fields into a
 * share record and a JSON file in the persistent data folder. Failed lookups, wrong argument
 * counts, wrong value types and released handles surface as BridgeError with a Java-like message.
 * The tests also follow the device profile, which the fixture keeps hold of so that it can be
 * changed while the application is in place.
 */
#include "platform/android/AndroidBridge.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace ds {
namespace {

using test::TempDir;

class AndroidBridgeFixture : public ::testing::Test {
protected:
    // The records live outside the fixture, so they are cleared on both sides of a test; a
    // leftover one would upset the exact counts and indexes checked below.
    void SetUp() override { clearRecordedShares(); }
    void TearDown() override { clearRecordedShares(); }
    TempDir dir;
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    // Declared after dir and device because its initializer reads both. Members are destroyed in
    // reverse, so the application goes before the folder it points to.
    ScopedApplication app{{.persistentDataPath = dir.path(), .device = device}};
};

// The steps the share button takes: a send intent with the screenshot and the text, in a chooser
// with an empty title, started on the current activity.
void shareThroughChooser(const std::string& text, const std::string& imagePath, const std::string& title) {
    AndroidClass intentClass("android.content.Intent");
    AndroidObject intent = intentClass.newObject();
    intent.call("setAction", {intentClass.getStatic("ACTION_SEND")});
    AndroidClass uriClass("android.net.Uri");
    AndroidObject uri = uriClass.callStatic("parse", {"file://" + imagePath}).asObject();
    intent.call("putExtra", {intentClass.getStatic("EXTRA_STREAM"), uri});
    intent.call("setType", {"image/png"});
    intent.call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), text});
    AndroidClass player(kPlayerClass);
    AndroidObject activity = player.getStatic(kCurrentActivityField).asObject();
    AndroidObject chooser = intentClass.callStatic("createChooser", {intent, title}).asObject();
    activity.call("startActivity", {chooser});
}

TEST_F(AndroidBridgeFixture, ChooserStartRecordsTheShareFieldByField) {
    LogCapture log;
    const std::string image = dir / "screenshot0,12345679.png";
    shareThroughChooser("Deur Lima met greep Oslo in Wit", image, "");

    ASSERT_EQ(recordedShares().size(), 1u);
    // This reference is used only until the second share. Adding a record may move the earlier
    // ones, so the later checks ask recordedShares() again.
    const ShareRecord& r = recordedShares()[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    EXPECT_EQ(r.type, "image/png");
    EXPECT_EQ(r.text, "Deur Lima met greep Oslo in Wit");
    EXPECT_EQ(r.stream, "file://" + image);
    EXPECT_EQ(r.chooserTitle, "");
    EXPECT_TRUE(r.throughChooser);
    EXPECT_EQ(r.file, dir / "shares/share-1.json");

    Bytes bytes;
    ASSERT_EQ(readAllBytes(r.file, bytes), "");
    const auto j = nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(j.at("action"), "android.intent.action.SEND");
    EXPECT_EQ(j.at("type"), "image/png");
    EXPECT_EQ(j.at("text"), "Deur Lima met greep Oslo in Wit");
    EXPECT_EQ(j.at("stream"), "file://" + image);
    EXPECT_EQ(j.at("chooserTitle"), "");
    // Counted before the second share: one complete share writes a single Info entry, however many
    // bridge calls it takes.
    EXPECT_EQ(log.count(LogLevel::Info), 1u);

    shareThroughChooser("second", image, "Delen via");
    ASSERT_EQ(recordedShares().size(), 2u);
    EXPECT_EQ(recordedShares()[1].chooserTitle, "Delen via");
    EXPECT_EQ(recordedShares()[1].file, dir / "shares/share-2.json") << "earlier records are kept";
    EXPECT_TRUE(fileExists(dir / "shares/share-1.json"));
}

struct BridgeFailure {
    const char* name;
    // Held as a function because the parameters are built outside the fixture. The bridge call
    // must wait until the test body runs, when the scoped application exists.
    std::function<void()> call;
    const char* message;
};

class AndroidBridgeErrors : public AndroidBridgeFixture, public ::testing::WithParamInterface<BridgeFailure> {};

TEST_P(AndroidBridgeErrors, ThrowToTheCaller) {
    // Caught by hand so that the whole message can be compared; a different exception type would
    // escape and fail the test.
    try {
        GetParam().call();
        FAIL() << "no bridge error";
    } catch (const BridgeError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // Matters most for the case that reaches startActivity: a failed start must leave no record
    // behind.
    EXPECT_TRUE(recordedShares().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AndroidBridgeErrors,
    ::testing::Values(
        BridgeFailure{"UnknownClass", [] { AndroidClass c("android.content.Intnet"); },
                      "java.lang.ClassNotFoundException: android.content.Intnet"},
        BridgeFailure{"UnknownStaticField", [] { AndroidClass("android.content.Intent").getStatic("ACTION_SHARE"); },
                      "java.lang.NoSuchFieldError: no static field ACTION_SHARE in class android.content.Intent"},
        BridgeFailure{"UnknownMethod", [] { AndroidClass("android.content.Intent").newObject().call("setActoin", {"x"}); },
                      "java.lang.NoSuchMethodError: no method setActoin in class android.content.Intent"},
        BridgeFailure{"UnknownStaticMethod", [] { AndroidClass("android.net.Uri").callStatic("fromFile", {"/x"}); },
                      "java.lang.NoSuchMethodError: no static method fromFile in class android.net.Uri"},
        BridgeFailure{"WrongArgumentCount",
                      [] { AndroidClass("android.content.Intent").newObject().call("putExtra", {"only key"}); },
                      "java.lang.NoSuchMethodError: no method putExtra taking 1 argument(s) in class android.content.Intent"},
        BridgeFailure{"ReleasedClassHandle",
                      [] {
                          AndroidClass c("android.os.Build$VERSION");
                          // The handle was valid when created, so the error comes from using it
                          // after release() and not from the class lookup.
                          c.release();
                          c.getStatic("SDK_INT");
                      },
                      "java.lang.IllegalStateException: the handle of class android.os.Build$VERSION was released"},
        BridgeFailure{"WrongValueType", [] { AndroidClass("android.content.Intent").getStatic("EXTRA_TEXT").asInt(); },
                      "java.lang.ClassCastException: java.lang.String cannot be read as int"},
        BridgeFailure{"NoActivityForTheIntent",
                      [] {
                          // This intent carries an action but goes to the activity without a
                          // chooser. Creating it succeeds; startActivity is what throws, and the
                          // message repeats the action.
                          AndroidObject view = AndroidClass("android.content.Intent").newObject({"android.intent.action.VIEW"});
                          AndroidClass(kPlayerClass).getStatic(kCurrentActivityField).asObject().call("startActivity", {view});
                      },
                      "android.content.ActivityNotFoundException: No Activity found to handle Intent { "
                      "act=android.intent.action.VIEW }"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AndroidBridgeFixture, SdkLevelComesFromTheDeviceProfileAndHandlesAreReleased) {
    // The count is compared with a starting value instead of zero, so handles held elsewhere do
    // not disturb the test.
    const int before = AndroidClass::openHandles();
    device->androidSdkLevel = 24;
    {
        AndroidClass version("android.os.Build$VERSION");
        EXPECT_EQ(AndroidClass::openHandles(), before + 1);
        EXPECT_EQ(version.getStatic("SDK_INT").asInt(), 24);
        // Released by hand while still in scope: the count drops here, and the destructor at the
        // closing brace must not lower it a second time.
        version.release();
        EXPECT_EQ(AndroidClass::openHandles(), before);
    }
    EXPECT_EQ(AndroidClass::openHandles(), before) << "released once";
    device->androidSdkLevel = 30;
    // A fresh lookup sees the changed profile. The temporary class ends with this statement, so
    // its handle is already gone when the next line counts.
    EXPECT_EQ(AndroidClass("android.os.Build$VERSION").getStatic("SDK_INT").asInt(), 30);
    EXPECT_EQ(AndroidClass::openHandles(), before);
}

TEST_F(AndroidBridgeFixture, AbsentOnTheDesktopPlatform) {
    // Made before the platform switch, so that the last check covers an existing object and not
    // just new class lookups.
    AndroidObject intent = AndroidClass("android.content.Intent").newObject();
    device->platform = RuntimePlatform::Desktop;
    EXPECT_THROW(AndroidClass("android.content.Intent"), BridgeError);
    EXPECT_THROW(intent.call("setType", {"image/png"}), BridgeError);
}

} // namespace
} // namespace ds
