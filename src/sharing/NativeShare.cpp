/*
 * Everything that depends on the choices on show is read at the tap: the filled text, the name for
 * saving and the capture itself. These go by value into the routine delayedShare, which waits
 * across frames until the picture exists, so a choice changed meanwhile does not alter the share.
 * It ends in Share, which builds an intent through the Java bridge on Android and opens the app's
 * own sheet elsewhere.
 */
#include "sharing/NativeShare.h"

#include "catalogue/DoorSizeChoice.h"
#include "catalogue/Product.h"
#include "catalogue/SeriesManager.h"
#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "options/DoorColor.h"
#include "options/SchuifSysteem.h"
#include "options/colorManager.h"
#include "options/schuifsysteemManager.h"
#include "platform/android/AndroidBridge.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/Culture.h"
#include "platform/core/FileSystem.h"
#include "platform/services/Random.h"
#include "platform/services/ShareSheet.h"
#include "sharing/ScreenshotFiles.h"
#include "sharing/CurrentConfiguration.h"

namespace ds {
namespace {

// The search resumes behind the inserted value, so a value that contains its own placeholder
// cannot loop. With "[deur] [deur]" and "Oak", the second search starts at 3 and finds 4. The
// placeholder must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

void NativeShare::ShareScreenshotWithText(const std::string& text) {
    const std::string suffix = Culture::current().formatNumber(randomValue(), 8);
    const std::string fileName = ScreenshotName + suffix + ".png";
    // The capture gets only the file name while delayedShare polls this full path, so both must
    // mean the same file in the persistent data folder.
    const std::string path = Application::persistentDataPath() + "/" + fileName;
    // never share an old picture that happens to carry the new name
    if (fileExists(path)) deleteFile(path);
    // The new picture counts as one of those kept although it is not written yet: with the default
    // of ten, nine older ones stay.
    keepNewestScreenshots(Application::persistentDataPath(), ScreenshotName, path);
    // The operation is handed on to the routine, which needs it to tell a slow capture from a
    // failed one.
    std::shared_ptr<CaptureOperation> capture = ScreenCapture::captureScreenshot(fileName);
    // named after the door of the tap, as the text is
    const Product* door = seriesManager ? seriesManager->getCurrentProduct() : nullptr;
    const std::string saveName = savedPictureName(door ? door->friendlyName() : "", todayAsDate());
    startRoutine(delayedShare(path, injectChoices(text), saveName, std::move(capture)));
}

// The placeholders are replaced one after another in the same string, so a door name that
// contained "[kleur]" would have that part filled as well. Changing the order can change the
// result.
std::string NativeShare::injectChoices(const std::string& text) const {
    std::string out = text;
    // Returns before the warning when the template lacks the placeholder, so only choices the text
    // asks for are reported. A null missing means the value is there.
    auto fill = [&](const char* placeholder, const std::string& value, const char* missing) {
        if (out.find(placeholder) == std::string::npos) return;
        if (missing) logWarning(std::string("Sharing without ") + missing + ": " + placeholder + " is left empty", this);
        replaceAll(out, placeholder, value);
    };

    const Product* door = seriesManager ? seriesManager->getCurrentProduct() : nullptr;
    fill("[deur]", door ? door->friendlyName() : std::string(), door ? nullptr : "a current door");

    const Beslag* beslag = beslagManager ? beslagManager->getCurrentBeslag() : nullptr;
    fill("[beslag]", beslag ? beslag->friendlyName() : std::string(), beslag ? nullptr : "a current hardware item");

    const SchuifSysteem* system = _schuifsysteemManager ? _schuifsysteemManager->activeSchuifSysteem.get() : nullptr;
    if (system) replaceAll(out, "[schuifBeslag]", "en schuifsysteem " + system->gameObject().name());
    else {
        // no sliding system: the phrase goes, and so does the blank that led up to it
        replaceAll(out, " [schuifBeslag]", "");
        // Takes the placeholders without a blank before them, such as one at the start of the
        // text. Run first, it would leave the blanks behind: "deur [schuifBeslag] wit" should
        // become "deur wit".
        replaceAll(out, "[schuifBeslag]", "");
    }

    const DoorColor* color = ColorManager ? ColorManager->activeColor.get() : nullptr;
    fill("[kleur]", color ? color->gameObject().name() : std::string(), color ? nullptr : "an active colour");

    fill("[maat]", door ? doorSizeText(orderedSize(doorSizeChoice.get(), *door)) : std::string(), door ? nullptr : "a current door");

    // The code is worked out only when the template asks for it. A missing configuration and an
    // empty code, as without a chosen door, end in the same warning.
    const std::string code = configuration && out.find("[code]") != std::string::npos ? configuration->code() : std::string();
    fill("[code]", code, code.empty() ? "a configuration code" : nullptr);
    return out;
}

// The parameters are values, not references, because the routine outlives the call that starts it
// and uses them after each wait.
Routine NativeShare::delayedShare(std::string screenShotPath, std::string text, std::string saveName,
                                  std::shared_ptr<CaptureOperation> capture) {
    // The file decides, not the operation: once it exists it is shared. A capture that reports
    // success before its file is visible keeps the loop waiting; a missing or failed one ends it.
    while (!fileExists(screenShotPath)) {
        if (!capture || (capture->isDone() && !capture->succeeded())) {
            logError("The screenshot " + screenShotPath + " could not be made" +
                         (capture ? ": " + capture->error() : std::string()) + "; nothing is shared",
                     this);
            co_return;
        }
        co_await waitSeconds(0.05f);
    }
    // Set right before Share, since the name applies to the next picture shared.
    nameNextSharedPicture(saveName);
    Share(text, screenShotPath, "", "");
}

void NativeShare::Share(const std::string& shareText, const std::string& imagePath, const std::string&,
                        const std::string& subject) {
    // Only Android has the Java classes used below, so other platforms must return before them.
    if (Application::platform() != RuntimePlatform::Android) {
        // the desktop has no chooser: the app's own sheet offers the picture, already in the data folder
        logInfo("Share \"" + shareText + "\" with " + imagePath, this);
        presentShareSheet({shareText, imagePath, subject, {}});
        return;
    }
    AndroidClass intentClass("android.content.Intent");
    AndroidObject intent = intentClass.newObject();
    intent.call("setAction", {intentClass.getStatic("ACTION_SEND")});
    AndroidClass uriClass("android.net.Uri");
    AndroidValue uri = uriClass.callStatic("parse", {"file://" + imagePath});
    intent.call("putExtra", {intentClass.getStatic("EXTRA_STREAM"), uri});
    intent.call("setType", {"image/png"});
    // Text and picture travel as two extras of one intent, so the receiving app gets them
    // together.
    intent.call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), shareText});
    AndroidClass playerClass(kPlayerClass);
    // The chooser is started from an activity, and the player class holds the current one in a
    // static field.
    AndroidObject activity = playerClass.getStatic(kCurrentActivityField).asObject();
    // The subject serves as the chooser's title; delayedShare passes an empty one.
    AndroidValue chooser = intentClass.callStatic("createChooser", {intent, subject});
    activity.call("startActivity", {chooser});
}

void registerNativeShare(TypeRegistry& r) {
    // The two optional fields only serve "[maat]" and "[code]"; a missing configuration leaves
    // "[code]" empty with a warning.
    r.add<NativeShare>("NativeShare")
        .field("ScreenshotName", &NativeShare::ScreenshotName)
        .field("seriesManager", &NativeShare::seriesManager, Required)
        .field("beslagManager", &NativeShare::beslagManager, Required)
        .field("_schuifsysteemManager", &NativeShare::_schuifsysteemManager, Required)
        .field("ColorManager", &NativeShare::ColorManager, Required)
        .field("doorSizeChoice", &NativeShare::doorSizeChoice)
        .field("configuration", &NativeShare::configuration)
        .operation("ShareScreenshotWithText", &NativeShare::ShareScreenshotWithText);
}

} // namespace ds
