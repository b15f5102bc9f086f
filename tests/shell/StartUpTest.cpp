/*
 * Plays whole starts of the app: files are copied from the expansion archive into the data folder,
 * the version is recorded under "appVersion", and the main scene takes over. startWith() builds
 * one run around an extractor and returns its frame count. The data folder and the settings store
 * outlast a run, so calling it twice in a test is a first and a second start. The remaining tests
 * watch the copy through the progress view and check the direct scene loader and the version
 * label.
 */
#include "StartUpFixture.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/ExtractFilesFromObb.h"
#include "shell/ExtractionProgress.h"
#include "shell/LoadNextSceneImmediately.h"
#include "shell/VersionChecker.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ds {
namespace {

using test::Lines;

class StartUpTest : public test::StartUpFixture {
protected:
    // Prefix of the addresses that appear in extraction errors: the part before "!" is the archive
    // on disk and the part after it is the folder inside. The base class builds dir first, so it
    // can be used here.
    const std::string archiveUrl = "jar:file://" + (dir / "app.obb") + "!/assets/";

    // One start of the app whose start scene carries the extractor with these entries.
    int startWith(std::vector<std::string> files, bool forced = false,
                  const std::function<void(ExtractFilesFromObb&)>& eachFrame = {}) {
        // Filled in by the build callback and read by the frame callback. It points into the start
        // scene, and start() calls the frame callback only while that scene is live, so it is not
        // used after the hand-off.
        ExtractFilesFromObb* extractor = nullptr;
        return start(
            [&](Scene& scene) {
                extractor = scene.createObject("Extractor")->addComponent<ExtractFilesFromObb>();
                extractor->filePathsInObb = std::move(files);
                extractor->loadSceneName = "Main";
                extractor->alwaysExtractFiles = forced;
            },
            [&] {
                if (eachFrame) eachFrame(*extractor);
            });
    }
    // The fallback text keeps a missing key apart from one that holds an empty string.
    std::string storedVersion() const { return SettingsStore::shared().getString("appVersion", "<none>"); }
    std::string extracted(const std::string& relative) const {
        return "I doorsight: [Extractor] File successfully extracted to: \"" + data(relative) + "\"";
    }
};

TEST_F(StartUpTest, FirstStartCopiesEachFileInTurnAndHandsOff) {
    // The log below names the previous version as "0.0"; that stands for no recorded version, so
    // the key must not exist yet.
    ASSERT_FALSE(SettingsStore::shared().hasKey("appVersion"));
    // start() returns -1 if the main scene does not come up within its 30 frames, so a positive
    // count means the hand-off took place.
    EXPECT_GT(startWith({"data/set.xml", "ArTracking/doors/set.dat"}), 0);
    EXPECT_EQ(linesOf("Extractor"),
              (Lines{"I doorsight: [Extractor] Starting to extract files from new OBB file version \"1.21\" (previously "
                     "had version \"0.0\").",
                     "I doorsight: [Extractor] Extracting \"data/set.xml\" from OBB file.",
                     extracted("data/set.xml"),
                     "I doorsight: [Extractor] Extracting \"ArTracking/doors/set.dat\" from OBB file.",
                     extracted("ArTracking/doors/set.dat"),
                     "I doorsight: [Extractor] Extracted all files successfully.",
                     "I doorsight: [Extractor] Loading scene \"Main\"."}));
    // The entry's own folders are kept below the data folder, so "data/set.xml" ends up at
    // data/data/set.xml in the temporary folder.
    EXPECT_EQ(read(data("data/set.xml")), "<set/>");
    EXPECT_EQ(read(data("ArTracking/doors/set.dat")), "DATA") << "both folder levels were created";
    EXPECT_EQ(storedVersion(), "1.21");
}

TEST_F(StartUpTest, SecondStartOfTheSameVersionCopiesNothingAndHandsOffAtOnce) {
    startWith({"data/set.xml"});
    // The changed text shows whether the second start copies: "<set/>" would return if it did.
    ASSERT_EQ(writeAllText(data("data/set.xml"), "edited"), "");
    log.clear();
    const int frames = startWith({"data/set.xml"});
    EXPECT_EQ(linesOf("Extractor"),
              (Lines{"I doorsight: [Extractor] No files required to extract from the OBB file, the version is the same.",
                     "I doorsight: [Extractor] Loading scene \"Main\"."}));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(read(data("data/set.xml")), "edited");
}

TEST_F(StartUpTest, CopyRunsAgainAfterAnUpdateOrWhenForced) {
    struct Case {
        const char* name;
        std::string stored; // "appVersion" before the start
        bool forced;
        std::string first;  // the start line
    };
    // The first case copies because the stored "1.20" differs from "1.21"; the second has equal
    // versions and copies only because of the flag. The start line tells the two reasons apart.
    const std::vector<Case> cases = {
        {"update", "1.20", false,
         "I doorsight: [Extractor] Starting to extract files from new OBB file version \"1.21\" (previously had "
         "version \"1.20\")."},
        {"forced", "1.21", true, "I doorsight: [Extractor] Starting to extract files from OBB file version \"1.21\". [Forced]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        createDirectory(data("data"));
        ASSERT_EQ(writeAllText(data("data/set.xml"), "old"), "");
        // Set anew in each case, since the start before it has already recorded "1.21".
        SettingsStore::shared().setString("appVersion", c.stored);
        log.clear();
        startWith({"data/set.xml"}, c.forced);
        // The removal line comes between the start of the extraction and its success. It appears
        // because an old file was put in place above.
        EXPECT_EQ(linesOf("Extractor"),
                  (Lines{c.first, "I doorsight: [Extractor] Extracting \"data/set.xml\" from OBB file.",
                         "I doorsight: [Extractor] Removing old version of \"data/set.xml\"", extracted("data/set.xml"),
                         "I doorsight: [Extractor] Extracted all files successfully.",
                         "I doorsight: [Extractor] Loading scene \"Main\"."}));
        EXPECT_EQ(read(data("data/set.xml")), "<set/>");
        EXPECT_EQ(storedVersion(), "1.21");
    }
}

// An empty list still counts as a complete copy: it reports success and records the version, so a
// later start of the same version takes the no-copy path.
TEST_F(StartUpTest, EmptyListReportsSuccessAndHandsOffAfterTheDrawnFrame) {
    EXPECT_EQ(startWith({}), 1);
    EXPECT_EQ(linesOf("Extractor"), (Lines{"I doorsight: [Extractor] Starting to extract files from new OBB file version "
                                           "\"1.21\" (previously had version \"0.0\").",
                                           "I doorsight: [Extractor] Extracted all files successfully.",
                                           "I doorsight: [Extractor] Loading scene \"Main\"."}));
    EXPECT_EQ(storedVersion(), "1.21");
}

TEST_F(StartUpTest, FailedFileIsLoggedTheOthersAreCopiedAndTheNextStartTriesAgain) {
    createDirectory(data("data"));
    // The archive has no such entry, so this copy must outlive the failed attempt to replace it.
    ASSERT_EQ(writeAllText(data("lost.bin"), "old copy"), "");
    startWith({"lost.bin", "data/set.xml"});
    const std::string archive = dir / "app.obb";
    // The failure is counted and the loop goes on to the second file. One of two failed, so the
    // summary is a warning and the version is not stored, yet the app still moves on to its main
    // scene.
    EXPECT_EQ(linesOf("Extractor"),
              (Lines{"I doorsight: [Extractor] Starting to extract files from new OBB file version \"1.21\" (previously "
                     "had version \"0.0\").",
                     "I doorsight: [Extractor] Extracting \"lost.bin\" from OBB file.",
                     "E doorsight: [Extractor] Couldn't extract \"" + archiveUrl + "lost.bin\", reason: no entry "
                         "assets/lost.bin in archive " + archive,
                     "I doorsight: [Extractor] Extracting \"data/set.xml\" from OBB file.",
                     extracted("data/set.xml"),
                     "W doorsight: [Extractor] Extracted the files with errors: 1 of 2 could not be extracted.",
                     "W doorsight: [Extractor] Not all files are in place; version \"1.21\" is not recorded, so the "
                     "next start extracts again.",
                     "I doorsight: [Extractor] Loading scene \"Main\"."}));
    EXPECT_EQ(read(data("lost.bin")), "old copy") << "kept until new bytes are in hand";
    EXPECT_EQ(read(data("data/set.xml")), "<set/>");
    // With no version on record the next start repeats the whole list, including the file that was
    // already copied.
    EXPECT_FALSE(SettingsStore::shared().hasKey("appVersion"));

    // The new archive does contain lost.bin, so the second start can replace the old copy and
    // record the version.
    packFiles({{"lost.bin", "found"}, {"data/set.xml", "<set/>"}});
    log.clear();
    startWith({"lost.bin", "data/set.xml"});
    EXPECT_EQ(read(data("lost.bin")), "found");
    EXPECT_EQ(storedVersion(), "1.21");
}

TEST_F(StartUpTest, EntriesLeavingTheDataFolderAreRefusedAndNothingOutsideIsTouched) {
    // Lies beside the data folder, where one ".." from that folder leads.
    ASSERT_EQ(writeAllText(dir / "victim.txt", "mine"), "");
    packFiles({{"movie.m4v", "MOVIE!"}});
    struct Case {
        std::string entry;
        std::string why;
    };
    // Each row reaches a different refusal. "data/../../victim.txt" goes down one level and up
    // two, so it ends outside although it begins with an ordinary folder name.
    const std::vector<Case> cases = {
        {"../victim.txt", "\"..\" leaves the persistent data folder"},
        {"data/../../victim.txt", "\"..\" leaves the persistent data folder"},
        {dir / "victim.txt", "an absolute path leaves the persistent data folder"},
        {"", "the path is empty"},
        {"data/", "the path names a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        log.clear();
        // Forced, so that each case goes through the copy loop whatever version is stored. The
        // second entry is valid and shows that a refusal does not end the loop.
        startWith({c.entry, "movie.m4v"}, true);
        const Lines lines = linesOf("Extractor");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], "E doorsight: [Extractor] Refusing to extract \"" + c.entry + "\": " + c.why + ".");
        EXPECT_EQ(lines[2], "I doorsight: [Extractor] Extracting \"movie.m4v\" from OBB file.") << "the loop goes on";
        EXPECT_EQ(read(dir / "victim.txt"), "mine");
        EXPECT_EQ(read(data("movie.m4v")), "MOVIE!");
    }
}

TEST_F(StartUpTest, KillBeforeTheRenameLeavesNoPartialFileUnderItsName) {
    createDirectory(data("data"));
    ASSERT_EQ(writeAllText(data("data/set.xml"), "old"), "");
    // The new content differs from "old", so the checks can tell which of the two files is in
    // place.
    packFiles({{"data/set.xml", "<new set/>"}, {"movie.m4v", "MOVIE!"}});
    // the app dies once the bytes of a file are written and before they get their name
    GameObject* startScene = nullptr;
    // The throw leaves the write before the file gets its name, and switching the object off keeps
    // the extractor from going on to movie.m4v in later frames.
    testing_hooks::setBeforeRename([&] {
        startScene->setActive(false);
        throw std::runtime_error("killed");
    });
    const int frames = start([&](Scene& scene) {
        startScene = scene.createObject("Extractor");
        auto* extractor = startScene->addComponent<ExtractFilesFromObb>();
        extractor->filePathsInObb = {"data/set.xml", "movie.m4v"};
        extractor->loadSceneName = "Main";
        extractor->alwaysExtractFiles = true;
    });
    // The hook outlives the run. If it stayed set, it would stop the next start as well and use an
    // object whose engine is gone.
    testing_hooks::setBeforeRename({});
    // The extractor stopped before its hand-off, so start() ran out of frames.
    EXPECT_EQ(frames, -1);
    EXPECT_EQ(read(data("data/set.xml")), "old");
    EXPECT_FALSE(fileExists(data("movie.m4v")));
    EXPECT_FALSE(SettingsStore::shared().hasKey("appVersion"));

    // A plain start recovers without being forced: the interrupted run recorded no version, so
    // both files are copied again.
    EXPECT_GT(startWith({"data/set.xml", "movie.m4v"}), 0);
    EXPECT_EQ(read(data("data/set.xml")), "<new set/>");
    EXPECT_EQ(read(data("movie.m4v")), "MOVIE!");
}

TEST_F(StartUpTest, WithoutAnExpansionFileItHandsOffAndLeavesTheVersionUnrecorded) {
    device->runsFromExpansionFile = false;
    EXPECT_EQ(startWith({"data/set.xml"}), 1);
    // The missing expansion file is only a warning. The main scene still loads, and the unrecorded
    // version makes a later start try again.
    EXPECT_EQ(linesOf("Extractor"),
              (Lines{"W doorsight: [Extractor] Not running from an OBB file (data path \"" + (dir / "install") +
                         "\"), no files extracted.",
                     "W doorsight: [Extractor] Not all files are in place; version \"1.21\" is not recorded, so the "
                     "next start extracts again.",
                     "I doorsight: [Extractor] Loading scene \"Main\"."}));
    EXPECT_FALSE(fileExists(data("data/set.xml")));
    EXPECT_FALSE(SettingsStore::shared().hasKey("appVersion"));
}

TEST_F(StartUpTest, ProgressCountsFilesAndBytesAndTheViewShowsThem) {
    // what each drawn frame shows, without repeats
    std::vector<std::pair<std::string, float>> shown;
    long long bytes = 0;
    const int frames = start([&](Scene& scene) {
        auto* extractor = scene.createObject("Extractor")->addComponent<ExtractFilesFromObb>();
        extractor->filePathsInObb = {"data/set.xml", "ArTracking/doors/set.dat", "movie.m4v"};
        extractor->loadSceneName = "Main";
        GameObject* bar = scene.createObject("Bar", nullptr, std::make_unique<RectTransform>());
        // The cast is valid because the object is given a RectTransform in this same call.
        auto* fill = static_cast<RectTransform*>(
            &scene.createObject("Fill", &bar->transform(), std::make_unique<RectTransform>())->transform());
        fill->setAnchorMin(Vec2(0, 0));
        // A width of 0.5 matches none of the expected steps, so the first recorded 0 shows that
        // the view set the bar before the first drawn frame.
        fill->setAnchorMax(Vec2(0.5f, 1));
        auto* label = bar->addComponent<Label>();
        auto* view = bar->addComponent<ExtractionProgress>();
        view->extractor = extractor;
        view->bar = fill;
        view->label = label;
        // The hook belongs to the engine that start() creates, so it ends with that run. The
        // pointers are copied because the build callback's locals are gone by then; shown and
        // bytes are referenced because they outlast the engine.
        Engine::current().addHook(FramePhase::Render, [=, &shown, &bytes] {
            const std::pair<std::string, float> now{label->text, fill->anchorMax().x};
            // Frames that show the same state are merged, so the test does not depend on how many
            // frames a file takes.
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            EXPECT_EQ(fill->anchorMax().y, 1) << "only the width follows";
            bytes = extractor->bytesCopied();
        });
    });
    EXPECT_GT(frames, 0);
    // Progress counts files and not bytes: each file moves the bar by a third, whatever its size.
    // The fractions are computed in float because the comparison is exact.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, float>>{
                         {"0 / 3", 0.0f}, {"1 / 3", 1 / 3.0f}, {"2 / 3", 2 / 3.0f}, {"3 / 3", 1.0f}}));
    // "<set/>" has 6 bytes, "DATA" 4 and "MOVIE!" 6, 16 in all. The total comes from the last
    // drawn frame, since the extractor is gone once start() returns.
    EXPECT_EQ(bytes, 6 + 4 + 6);
}

TEST_F(StartUpTest, ProgressViewIsEmptyWhileNoCopyRuns) {
    // Same version as the installed one, so the extractor finds nothing to copy.
    SettingsStore::shared().setString("appVersion", "1.21");
    Engine engine;
    auto* extractor = engine.scene().createObject("Extractor")->addComponent<ExtractFilesFromObb>();
    extractor->loadSceneName = "NoSuchScene"; // the start scene stays to be looked at
    GameObject* view = engine.scene().createObject("Progress");
    Label* label = view->addComponent<Label>();
    // Text that the view must clear; a label that began empty would pass even if the view did
    // nothing.
    label->text = "placeholder";
    auto* progress = view->addComponent<ExtractionProgress>();
    progress->extractor = extractor;
    progress->label = label;
    engine.step();
    EXPECT_EQ(label->text, "");
}

// The main scene is live at the end of frame 1, the earliest count start() can report here.
TEST_F(StartUpTest, LoadNextSceneImmediatelyLoadsBeforeTheFirstFrameWithoutALine) {
    EXPECT_EQ(start([](Scene& scene) { scene.createObject("Loader")->addComponent<LoadNextSceneImmediately>()->loadSceneName = "Main"; }),
              1);
    EXPECT_TRUE(linesOf("Loader").empty());
}

TEST_F(StartUpTest, VersionCheckerWritesTheVersionIntoItsLabel) {
    Engine engine;
    GameObject* withLabel = engine.scene().createObject("Version");
    Label* label = withLabel->addComponent<Label>();
    withLabel->addComponent<VersionChecker>();
    // Has no Label beside it, so its checker can only log a warning and must not stop the other
    // one.
    engine.scene().createObject("Bare")->addComponent<VersionChecker>();
    engine.step();
    // The default prefix followed by the full version. The extraction tests record the shorter
    // "1.21", so the two strings are not interchangeable.
    EXPECT_EQ(label->text, "App versienummer: 1.21.58");
    EXPECT_EQ(linesOf("Bare"), (Lines{"W doorsight: [Bare] No text component for version number found. Derp"}));
}

} // namespace
} // namespace ds
