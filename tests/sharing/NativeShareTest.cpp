/*
 * Drives NativeShare through a small options scene and checks the filled-in text, the picture file
 * and the way the share goes out. build() wires the doors, hardware, colours and share component
 * together; startScreen() adds the renderer and the capture that a picture needs. The picture
 * tests then hang a FrameCall on an object, so that the tap happens inside a frame, and step the
 * engine until a share is recorded or a sheet is presented. The recorded shares and the presenter
 * live outside the fixture, so they are reset around each test.
 */
#include "catalogue/DoorSizeChoice.h"
#include "host/ShareSheetOverlay.h"
#include "options/DoorColor.h"
#include "options/OptionsScene.h"
#include "options/colorManager.h"
#include "platform/android/AndroidBridge.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/FileSystem.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/Culture.h"
#include "platform/services/Random.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "sharing/NativeShare.h"
#include "sharing/ScreenshotFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>

namespace fs = std::filesystem;

namespace ds {
namespace {

using test::TempDir;

// Runs `once` in the per-frame calls of the next frame: a tap on a button happens there.
class FrameCall : public Component {
public:
    std::function<void()> once;

protected:
    void onUpdate() override {
        if (!once) return;
        // Moved out and cleared before the call, so that it runs once and may itself set a new
        // one. The explicit null is needed because a moved-from std::function is not guaranteed to
        // be empty.
        auto call = std::move(once);
        once = nullptr;
        call();
    }
};

// The configurator's share set-up: a door, a hardware item, the sliding systems and a colour
// swatch, and a share component that reads them.
class NativeShareTest : public ::testing::Test {
protected:
    void SetUp() override { clearRecordedShares(); }
    void TearDown() override {
        clearRecordedShares();
        // The presenters set by the tests capture local variables by reference, and those are gone
        // once the test body has returned.
        setSharePresenter(nullptr);
    }

    void build() {
        door = c.addDoor(linden, "VTP3_FacetBlank");
        c.addDoor(linden, "Plain_2");
        c.beslagen->initialBeslag = "Tamsin30_RVS";
        beslag = c.addBeslag("Tamsin30_RVS", BeslagMateriaal::roestVastStaal);
        GameObject* colors = c.scene.createObject("Kleuren");
        // Has to come before the swatches, because swatch() copies this pointer into each
        // DoorColor.
        paints = colors->addComponent<colorManager>();
        white = swatch("Wit", colors);
        grey = swatch("Grijs", colors);
        paints->activeColor = white;
        share = c.scene.createObject("Delen")->addComponent<NativeShare>();
        share->seriesManager = c.manager;
        share->beslagManager = c.beslagen;
        share->_schuifsysteemManager = c.systems;
        share->ColorManager = paints;
        c.manager->initialSerie = "Linden";
        c.load(engine);
        engine.step();
        // Picks the door by hand after the first frame, so the tests do not depend on which of the
        // two doors the series shows first. The second door is there for nextDoor() to move to.
        linden->activateProduct(door);
    }
    DoorColor* swatch(const std::string& name, GameObject* parent) {
        DoorColor* d = c.scene.createObject(name, &parent->transform())->addComponent<DoorColor>();
        d->colorManager = paints;
        d->seriesManager = c.manager;
        return d;
    }
    // Each frame is one flat colour whose red channel is the frame number, so a picture tells
    // which frame it shows.
    void startScreen() {
        context = createHeadlessGlContext();
        ASSERT_NE(context, nullptr);
        renderer = createGlRenderer();
        engine.addHook(FramePhase::Render, [this] {
            renderer->beginFrame(36, 64);
            // The count wraps at 256 and is divided by 255 to land on an exact 8-bit value: frame
            // 300 gives 300 % 256 = 44, so red is 44/255 and reads back as 44.
            renderer->clear(true, true, {float(engine.clock().frameCount() % 256) / 255.0f, 0.5f, 0.25f, 1});
            renderer->endFrame();
        });
        capture = std::make_unique<ScreenCapture>(engine, *renderer, "");
    }
    // Steps frames (the encoder writing meanwhile) until n shares are recorded; false if they never come.
    bool runUntilShared(size_t n) {
        // The limit of 120 frames turns a share that never comes into a failed test instead of a
        // hang. Waiting for the writes after each frame keeps the result independent of the speed
        // of the disk.
        for (int i = 0; i < 120 && recordedShares().size() < n; ++i) {
            engine.step();
            if (capture) capture->waitForWrites();
        }
        return recordedShares().size() >= n;
    }
    // Returns the names of all .png files in the folder, whatever they are called, so other
    // pictures count too. Sorted because directory iteration has no fixed order.
    static std::vector<std::string> screenshots(const std::string& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".png") out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDir dir;
    ScopedApplication app{{.persistentDataPath = dir.path(), .headless = true}};
    LogCapture log;
    Engine engine;
    test::OptionsScene c;
    // The initialiser calls into c, so c has to be declared above it.
    Serie* linden = c.addSerie("Linden");
    Product* door = nullptr;
    Beslag* beslag = nullptr;
    colorManager* paints = nullptr;
    DoorColor* white = nullptr;
    DoorColor* grey = nullptr;
    NativeShare* share = nullptr;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    // Declared last so that it is destroyed first, ahead of the renderer and the engine it was
    // built from; the renderer likewise goes before its GL context.
    std::unique_ptr<ScreenCapture> capture;
};

TEST_F(NativeShareTest, PlaceholdersAreFilledEverywhereInTheirOrder) {
    build();
    const std::string deur = door->friendlyName(), item = beslag->friendlyName();
    struct Case {
        std::string text, expected;
        bool slidingSystem;
    };
    // [schuifBeslag] brings its own words, "en schuifsysteem" and the name. Without a sliding
    // system it becomes nothing, and one of the two spaces around it goes too: the fourth case
    // expects a single space between the item and "in".
    const Case cases[] = {
        {"Kijk eens naar mijn deur!", "Kijk eens naar mijn deur!", false}, // nothing to fill
        {"[deur] en nog eens [deur]", deur + " en nog eens " + deur, false},
        {"[beslag] [schuifBeslag]", item + " en schuifsysteem Tarn", true},
        {"[deur] met [beslag] [schuifBeslag] in [kleur].", deur + " met " + item + " in Wit.", false},
        {"[Deur] [KLEUR]", "[Deur] [KLEUR]", false}, // case-sensitive
    };
    for (const Case& k : cases) {
        // The same share component serves all the cases, so the system has to be set back to null
        // where a case has none.
        c.systems->activeSchuifSysteem = k.slidingSystem ? c.system("Tarn")->getComponent<SchuifSysteem>() : nullptr;
        EXPECT_EQ(share->injectChoices(k.text), k.expected) << k.text;
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 0u) << testing::PrintToString(log.lines());
}

TEST_F(NativeShareTest, TheSizeIsTheOrderedOneInCentimetres) {
    build();
    door->width = 830;
    door->height = 2115;
    // Millimetres divided by ten with a decimal comma and no trailing zero: 830 becomes 83 and
    // 2115 becomes 211,5.
    EXPECT_EQ(share->injectChoices("[deur] van [maat]"), door->friendlyName() + " van 83 \u00d7 211,5 cm") << "the catalogue's";

    auto* sizes = c.scene.createObject("Maten")->addComponent<DoorSizeChoice>();
    sizes->seriesManager = c.manager;
    share->doorSizeChoice = sizes;
    // One step wider and one step lower than the door's own size: 830 goes to 880 and 2115 to
    // 2015, written as 88 and 201,5.
    sizes->nextWidth();
    sizes->previousHeight();
    EXPECT_EQ(share->injectChoices("[maat]"), "88 \u00d7 201,5 cm") << "the chosen one";
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(NativeShareTest, AMissingChoiceLeavesItsPlaceholderEmptyWithAWarning) {
    build();
    // Having no colour is reported, unlike having no sliding system, which the placeholder test
    // expects to pass without a warning. The space before the placeholder stays in the text.
    paints->activeColor = nullptr;
    EXPECT_EQ(share->injectChoices("Deur [deur] in [kleur]"), "Deur " + door->friendlyName() + " in ");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST_F(NativeShareTest, ATapSharesThePictureOfItsFrameWithTheTextOfThatMoment) {
    build();
    startScreen();
    // Seeding, drawing once and seeding again with the same number lets the test know the file
    // name beforehand. Another draw between the second seeding and the tap would give the share a
    // different name.
    setRandomSeed(42);
    const std::string suffix = Culture::current().formatNumber(randomValue(), 8);
    setRandomSeed(42);
    const std::string expectedPath = dir.path() + "/screenshot" + suffix + ".png";
    // a file of an earlier run that happens to carry the new name must not be what is shared
    writeAllText(expectedPath, "an old picture");
    writeAllText(dir / "screenshot0,11111111.png", "an earlier share");

    engine.step();
    // Taken between two steps, so the tap, which runs in the next step, belongs to the current
    // count plus one.
    const long long tapFrame = engine.clock().frameCount() + 1;
    bool shared = false, sharedAPicture = false;
    std::string saveName;
    setSharePresenter([&](const ShareSheetContent& sheet) {
        shared = true;
        // The text written to this path earlier does not decode as a PNG, so a share sent before
        // the capture was written leaves this false.
        sharedAPicture = loadPngFile(sheet.imagePath).has_value(); // not the stale bytes
        saveName = sheet.saveName;
    });
    const std::string tappedDoor = savedPictureName(door->friendlyName(), todayAsDate());
    // the tap happens during the next frame; door and colour change before the file exists
    auto* tap = c.scene.createObject("Tap")->addComponent<FrameCall>();
    tap->once = [&] {
        // The door and the colour change right after this call returns, while the picture is still
        // to be written. The text must therefore be filled in during the call: it has to say Wit,
        // not Grijs.
        share->ShareScreenshotWithText("Mijn [deur] in [kleur]");
        linden->nextDoor();
        paints->activeColor = grey;
    };
    ASSERT_TRUE(runUntilShared(1));
    EXPECT_TRUE(shared) << "the share sheet was shown";
    EXPECT_TRUE(sharedAPicture) << "the share waited for the capture, not for the stale file";
    EXPECT_EQ(saveName, tappedDoor) << "the Android chooser's sheet saves it under the tapped door's name";

    const ShareRecord& record = recordedShares().back();
    EXPECT_EQ(record.action, "android.intent.action.SEND");
    EXPECT_EQ(record.type, "image/png");
    EXPECT_EQ(record.stream, "file://" + expectedPath);
    EXPECT_EQ(record.text, "Mijn " + door->friendlyName() + " in Wit");
    EXPECT_TRUE(record.throughChooser);
    EXPECT_EQ(record.chooserTitle, "");
    EXPECT_EQ(suffix.find(','), 1u) << "nl_NL writes " << suffix;
    // One digit, the comma and eight decimals make ten characters.
    EXPECT_EQ(suffix.size(), 10u) << suffix;

    std::optional<Bitmap> png = loadPngFile(expectedPath);
    ASSERT_TRUE(png) << "the stale file was replaced by the capture";
    // Undoes the colour coding of startScreen(); adding 0.5 rounds to the nearest whole number, so
    // a small float error cannot give the frame before.
    EXPECT_EQ(int(png->pixel(png->width / 2, png->height / 2).r * 255.0f + 0.5f), int(tapFrame % 256))
        << "the picture is the frame drawn at the tap";
    EXPECT_TRUE(fileExists(dir / "screenshot0,11111111.png")) << "earlier screenshots stay";
}

TEST_F(NativeShareTest, TwoQuickTapsGiveTwoFilesAndTwoShares) {
    build();
    startScreen();
    setRandomSeed(7);
    auto* tap = c.scene.createObject("Tap")->addComponent<FrameCall>();
    tap->once = [&] { share->ShareScreenshotWithText("eerste"); };
    engine.step();
    // The first call has run and cleared itself in the step above, so the same component can take
    // the second tap. That one runs in the first step of runUntilShared().
    tap->once = [&] { share->ShareScreenshotWithText("tweede"); };
    ASSERT_TRUE(runUntilShared(2));
    EXPECT_EQ(screenshots(dir.path()).size(), 2u) << testing::PrintToString(screenshots(dir.path()));
    EXPECT_EQ(recordedShares()[0].text, "eerste");
    EXPECT_EQ(recordedShares()[1].text, "tweede");
    EXPECT_NE(recordedShares()[0].stream, recordedShares()[1].stream);
}

TEST_F(NativeShareTest, OnlyTheTenNewestScreenshotsStayAndTheSharedOneIsAmongThem) {
    build();
    startScreen();
    // twelve earlier shares' pictures, a minute apart, and a picture that is not a screenshot
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 12; ++i) {
        const std::string name = dir / ("screenshot-" + std::to_string(10 + i) + ".png");
        // Three bytes are no picture, so which files are removed has to follow from their names
        // and times, not from their contents.
        ASSERT_EQ(writeAllBytes(name, Bytes{1, 2, 3}), "");
        // Times are set by hand because files written in one loop could end up with the same one.
        // File 10 becomes 60 minutes old and file 21 becomes 49, so a higher number is newer.
        fs::last_write_time(name, now - std::chrono::minutes(60 - i));
    }
    ASSERT_EQ(writeAllBytes(dir / "kamer.png", Bytes{1, 2, 3}), "");
    auto* tap = c.scene.createObject("Tap")->addComponent<FrameCall>();
    tap->once = [&] { share->ShareScreenshotWithText("[deur]"); };
    ASSERT_TRUE(runUntilShared(1));
    std::vector<std::string> left = screenshots(dir.path());
    const std::string shared = fs::path(recordedShares()[0].stream).filename().string();
    EXPECT_NE(std::find(left.begin(), left.end(), shared), left.end()) << "the picture being shared stays";
    EXPECT_NE(std::find(left.begin(), left.end(), "kamer.png"), left.end()) << "other pictures are not screenshots";
    for (int i = 0; i < 12; ++i) {
        const std::string name = "screenshot-" + std::to_string(10 + i) + ".png";
        // The new screenshot takes one of the ten places, which leaves nine for the earlier ones:
        // i from 3 to 11 stay, and 0, 1 and 2 go.
        EXPECT_EQ(std::find(left.begin(), left.end(), name) != left.end(), i >= 3) << name << " (the 9 newest stay)";
    }
    // Nine earlier screenshots, the shared one and kamer.png, which does not count towards the
    // ten.
    EXPECT_EQ(left.size(), 11u) << testing::PrintToString(left);
}

TEST(SavedPictureName, IsTheDoorAndTheDateWithoutCommasOrSpaces) {
    struct Case { const char* door; const char* expected; };
    // A run of other characters becomes one hyphen, as the comma and space after Ultra show, and
    // none is left at either end. An empty name therefore gives one hyphen before the date, not
    // two.
    const Case cases[] = {
        {"Kestrel 3", "deur-kestrel-3-2027-01-03.png"},
        {"Vesper Ultra, wit", "deur-vesper-ultra-wit-2027-01-03.png"},
        {"  ../Zee\u00eb/ ", "deur-zee-2027-01-03.png"}, // no path parts, no letters outside ASCII
        {"", "deur-2027-01-03.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(savedPictureName(c.door, "2027-01-03"), c.expected) << c.door;
    EXPECT_TRUE(std::regex_match(todayAsDate(), std::regex(R"(\d{4}-\d{2}-\d{2})")));
}

TEST_F(NativeShareTest, AFailedCaptureEndsTheShareWithAnError) {
    build(); // no capture service runs: the capture cannot be made
    share->ShareScreenshotWithText("[deur]");
    // Ten frames are enough to show that the error is not repeated frame after frame.
    engine.run(10);
    EXPECT_TRUE(recordedShares().empty());
    size_t errors = 0;
    for (const LogEntry& e : log.entries())
        errors += e.level == LogLevel::Error && e.message.find("could not be made") != std::string::npos;
    EXPECT_EQ(errors, 1u) << "one error, then the routine ends: " << testing::PrintToString(log.lines());
}

TEST_F(NativeShareTest, OnTheDesktopTheAppsOwnSheetShares) {
    auto desktop = std::make_shared<DeviceProfile>();
    desktop->platform = RuntimePlatform::Desktop;
    // Made before build(), so the scene already starts on the desktop, and on the same data folder
    // as the fixture's own application.
    ScopedApplication onDesktop({.persistentDataPath = dir.path(), .device = desktop, .headless = true});
    build();
    startScreen();
    std::vector<ShareSheetContent> sheets;
    setSharePresenter([&](const ShareSheetContent& sheet) { sheets.push_back(sheet); });
    auto* tap = c.scene.createObject("Tap")->addComponent<FrameCall>();
    tap->once = [&] { share->ShareScreenshotWithText("[deur]"); };
    // runUntilShared() cannot be used here: it waits for a recorded share, and on the desktop none
    // is recorded. The loop waits for the presented sheet instead.
    for (int i = 0; i < 30 && sheets.empty(); ++i) {
        engine.step();
        capture->waitForWrites();
    }
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].text, door->friendlyName());
    EXPECT_EQ(sheets[0].saveName, savedPictureName(door->friendlyName(), todayAsDate()));
    EXPECT_TRUE(loadPngFile(sheets[0].imagePath)) << "the picture stays in the data folder";
    EXPECT_TRUE(recordedShares().empty()) << "no Android runtime on the desktop";
    // Only errors logged under "Delen", the object that carries the share component, count against
    // it.
    for (const LogEntry& e : log.entries())
        EXPECT_FALSE(e.level == LogLevel::Error && e.context == "Delen") << e.line();
}

TEST_F(NativeShareTest, TheShareSheetShowsThePictureAndTextAndCloses) {
    build();
    startScreen();
    setSharePresenter(shareSheetPresenter());
    auto* tap = c.scene.createObject("Tap")->addComponent<FrameCall>();
    tap->once = [&] { share->ShareScreenshotWithText("Mijn [deur]"); };
    ASSERT_TRUE(runUntilShared(1));
    GameObject* sheet = nullptr;
    for (Transform* root : engine.scene().roots())
        if (root->gameObject().name() == kShareSheetName) sheet = &root->gameObject();
    ASSERT_NE(sheet, nullptr);
    Transform* body = sheet->transform().find("Sheet");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->find("Text")->gameObject().getComponent<Label>()->text, "Mijn " + door->friendlyName());
    Image* picture = body->find("Picture")->gameObject().getComponent<Image>();
    ASSERT_TRUE(picture->sprite) << "the screenshot is on the sheet";
    // 36 is the width of the frames drawn by startScreen(), so this is the captured picture and
    // not some other image.
    EXPECT_EQ(picture->sprite->texture->width(), 36);
    EXPECT_EQ(body->find("Tekst kopi\u00ebren"), nullptr) << "headless offers no clipboard";

    body->find("Sluiten")->gameObject().getComponent<Button>()->click();
    // The sheet is looked for again only after a full frame, which gives its removal time to take
    // effect.
    engine.step();
    for (Transform* root : engine.scene().roots()) EXPECT_NE(root->gameObject().name(), kShareSheetName);
}

} // namespace
} // namespace ds
