/*
 * Tests loading scenes by name through SceneManager, with JSON files written into a temporary
 * assets folder and an Engine stepped by hand. Recorder components append their lifecycle calls to
 * a shared list, which takeCalls() drains so that the tests can check the exact order of a scene
 * swap. A load happens at once or waits for the end of the next step, and one that fails must
 * leave the current scene running. The last test covers how a command argument is turned into a
 * scene file.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneTestTypes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ds::scenetest {
namespace {

using Lines = std::vector<std::string>;

class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override {
        // Must run first: it sets root, under which write() puts the files, and registers the test
        // types.
        SceneTest::SetUp();
        write("scenes/Old.json", R"json({ "scene": "Old", "objects": [
            { "name": "A", "components": [ { "type": "Recorder", "label": "old" } ],
              "children": [ { "name": "B", "components": [ { "type": "Recorder", "label": "oldChild" } ] } ] } ] })json");
        write("scenes/Next.json", R"json({ "scene": "Next", "objects": [
            { "name": "N", "components": [ { "type": "Recorder", "label": "new" } ] },
            { "name": "Off", "active": false, "components": [ { "type": "Recorder", "label": "off" } ] } ] })json");
        // Valid JSON, but 'lable' is not a field of Recorder, so the file fails as a scene and not
        // as text.
        write("scenes/Broken.json", R"json({ "objects": [ { "components": [ { "type": "Recorder", "lable": "x" } ] } ] })json");
    }
    Engine engine;
};

TEST_F(SceneManagerTest, ReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::loadScene("Old", SceneManager::When::Now));
    EXPECT_EQ(SceneManager::currentSceneName(), "Old");
    // Create and enable already ran inside loadScene(), object by object; this step adds start,
    // update and late, each phase going from parent to child.
    engine.step();
    EXPECT_EQ(takeCalls(), (Lines{"old.create", "old.enable", "oldChild.create", "oldChild.enable", "old.start",
                                  "oldChild.start", "old.update", "oldChild.update", "old.late", "oldChild.late"}));

    ASSERT_TRUE(SceneManager::loadScene("Next"));
    EXPECT_TRUE(takeCalls().empty()) << "nothing happens before the end of the frame";
    EXPECT_EQ(SceneManager::currentSceneName(), "Old");
    engine.step();
    // The old scene still gets its whole last frame. Then all its objects are disabled before the
    // first is destroyed, and only after that is the new scene created. The swap comes after the
    // frame's start phase, so new.start is absent, and 'off' is absent because its object is
    // inactive.
    EXPECT_EQ(takeCalls(), (Lines{"old.update", "oldChild.update", "old.late", "oldChild.late", "old.disable",
                                  "oldChild.disable", "old.destroy", "oldChild.destroy", "new.create", "new.enable"}));
    EXPECT_EQ(SceneManager::currentSceneName(), "Next");
    EXPECT_EQ(engine.scene().findObject("A"), nullptr);
}

TEST_F(SceneManagerTest, ASceneWithProblemsIsNotLoadedAndTheCurrentOneStays) {
    ASSERT_TRUE(SceneManager::loadScene("Old", SceneManager::When::Now));
    LogCapture log;
    struct Case {
        std::string name;
        Lines errors;
    };
    const std::string dir = (root / "scenes").string();
    const Case cases[] = {
        {"Broken",
         {"E doorsight: SCENE: " + dir + "/Broken.json: /objects/0/components/0/lable: unknown field 'lable' of Recorder",
          "E doorsight: SCENE: " + dir + "/Broken.json not loaded: 1 problem; keeping scene 'Old'"}},
        {"Missing",
         {"E doorsight: SCENE: " + dir + "/Missing.json: cannot open the file",
          "E doorsight: SCENE: " + dir + "/Missing.json not loaded: 1 problem; keeping scene 'Old'"}},
        {"../scenes/Next", {"E doorsight: SCENE: '../scenes/Next' is not a scene name"}},
        // a FIFO once kept the load waiting for a writer, and a link was followed out of the assets
        {"Pipe", {"E doorsight: SCENE: 'scenes/Pipe.json' is not a regular file"}},
        {"Outside", {"E doorsight: SCENE: 'scenes/Outside.json' leads outside the assets folder"}},
    };
    // A plain open of a FIFO for reading blocks until a writer appears, so without a check of the
    // file type this case would hang instead of failing.
    ASSERT_EQ(::mkfifo((root / "scenes/Pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink(DOORSIGHT_TEST_DIR "/fixtures/scene/valid.json", root / "scenes/Outside.json");
    for (const Case& c : cases) {
        // Each case compares the whole log, so the lines of the case before must go.
        log.clear();
        EXPECT_FALSE(SceneManager::loadScene(c.name)) << c.name;
        EXPECT_EQ(log.lines(), c.errors) << c.name;
        EXPECT_FALSE(engine.hasPendingScene()) << c.name;
    }
    // Drops the create and enable calls of the Old load, so that the list below holds just what
    // the step adds.
    takeCalls();
    engine.step();
    EXPECT_EQ(SceneManager::currentSceneName(), "Old");
    EXPECT_EQ(takeCalls(), (Lines{"old.start", "oldChild.start", "old.update", "oldChild.update", "old.late",
                                  "oldChild.late"}))
        << "the old scene simply runs on";
}

// Commands take a scene as a file or as a built-in scene's name; which one the argument means
// decides which file is loaded.
TEST_F(SceneManagerTest, ASceneArgumentIsAFileOrABuiltInName) {
    struct Case {
        std::string argument;
        std::filesystem::path file; // empty: refused
    };
    const Case cases[] = {
        {"Old", root / "scenes/Old.json"},
        {"elsewhere/Old.json", "elsewhere/Old.json"}, // a path is taken as it stands
        {"Old.json", "Old.json"},                     // so is a bare file name: not the built-in Old
        {"Missing", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::filesystem::path file = SceneManager::sceneFileOf(c.argument, error);
        if (c.file.empty()) {
            EXPECT_TRUE(file.empty()) << c.argument;
            EXPECT_FALSE(error.empty()) << c.argument;
        } else {
            // weakly_canonical() accepts paths that do not exist, as 'elsewhere/Old.json' need
            // not, and resolves links in the part that does.
            EXPECT_EQ(std::filesystem::weakly_canonical(file), std::filesystem::weakly_canonical(c.file)) << c.argument;
        }
    }
}

} // namespace
} // namespace ds::scenetest
