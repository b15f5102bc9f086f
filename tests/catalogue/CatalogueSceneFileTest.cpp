/*
 * Runs the catalogue from a scene file instead of from code, to check that loading, links and
 * button bindings work together. The fixture builds the scene, runs one frame and finds the series
 * manager; the tests then look objects up by name and compare what a user would see. The expected
 * names, positions and texts come from the JSON fixture, so a change there has to be followed
 * here.
 */
#include "catalogue/DoorItemChoice.h"
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using Names = std::vector<std::string>;

class CatalogueSceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        SceneBuildResult built = buildSceneFromFile(DOORSIGHT_TEST_DIR "/fixtures/catalogue/catalogue.json");
        // Reported without stopping, so that the full list of problems is seen before the
        // assertion below ends the set-up.
        for (const auto& p : built.problems) ADD_FAILURE() << p.text();
        ASSERT_TRUE(built.ok());
        engine.setScene(std::move(built.scene));
        // One frame lets the start-up code run; the tests look at the state after it.
        engine.step();
        manager = engine.scene().findFirstComponent<SeriesManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Returns the first object visited with that name. The name has to exist: EXPECT records a
    // failure but does not stop, and the result is dereferenced right after.
    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        engine.scene().forEachObject([&](GameObject& go) {
            if (!found && go.name() == name) found = &go;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Read afresh on each call, leaving out tiles already marked for destruction.
    std::vector<GameObject*> tiles() {
        std::vector<GameObject*> out;
        for (Transform* t : object("Content").transform().children())
            if (!t->gameObject().isDestroyPending()) out.push_back(&t->gameObject());
        return out;
    }
    std::string tileName(GameObject* tile) {
        return tile->transform().find("Label product name")->gameObject().getComponentInChildren<Label>(true)->text;
    }
    std::string text(const std::string& name) { return object(name).getComponent<Label>()->text; }

    Engine engine;
    LogCapture log;
    SeriesManager* manager = nullptr;
};

// Checks the state after one frame, before any click.
TEST_F(CatalogueSceneFile, StartUpListsTheInitialSeriesDoorsInNameOrder) {
    ASSERT_EQ(manager->registeredSeries().size(), 2u);
    EXPECT_EQ(manager->getCurrentSerie()->gameObject().name(), "Linden");
    const auto list = tiles();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(tileName(list[0]), "Linden Canal\u00e9 Mat");
    EXPECT_EQ(tileName(list[1]), "Linden VTN 2");
    // The second tile sits one pitch of 300 to the right, not the default itemWidth of 561, which
    // shows that the stored value was applied.
    EXPECT_EQ(list[1]->transform().localPosition(), Vec3(300, 0, 0)) << "pitches from the scene data";
    EXPECT_EQ(object("DraaiBeslag").transform().position(), Vec3(0.42f, 0.95f, 0));
    EXPECT_TRUE(object("kiesSerie").activeSelf());
    EXPECT_FALSE(object("kiesDeur").activeSelf());
    EXPECT_FALSE(object("productInfo").activeSelf());
}

// One continuous walk: each step starts from the series and panels the previous one left.
TEST_F(CatalogueSceneFile, ButtonsCallTheBoundOperations) {
    object("Morrow button").getComponent<Button>()->click();
    EXPECT_EQ(manager->getCurrentSerie()->gameObject().name(), "Morrow") << "found by its seriesName";
    EXPECT_EQ(object("DraaiBeslag").transform().position(), Vec3(0.4f, 1.05f, 0));

    // Morrow is the last of the two series, so the next one is the first again.
    object("Next serie").getComponent<Button>()->click();
    EXPECT_EQ(manager->getCurrentSerie()->gameObject().name(), "Linden") << "wraps to the first registered";

    object("kiesDeur").setActive(true);
    // Fetched after both series changes, so the tile belongs to the Linden list now in place.
    GameObject* tile = tiles()[0];
    EXPECT_EQ(tiles()[1]->transform().find("Rods")->gameObject().getComponent<Label>()->text, "Roeden 40 mm")
        << "built while the list was hidden";
    tile->getComponent<Button>()->click(); // bound to the copy's own DoorItemChoice
    // The click is followed through to the chosen door, the closed list and the opened info panel.
    EXPECT_EQ(manager->getCurrentSerie()->getCurentProduct()->gameObject().name(), "Linden_CanaleMat");
    EXPECT_FALSE(object("kiesDeur").activeSelf());
    EXPECT_TRUE(object("productInfo").activeSelf());
    // The object is called Linden_CanaleMat, so the panel does not simply repeat the object's
    // name.
    EXPECT_EQ(text("Name"), "Linden Canal\u00e9 Mat");
    EXPECT_EQ(text("Description"), "Groeven");
}

} // namespace
} // namespace ds
