/*
 * Loads the options scene from its JSON fixture and plays it much as a user would, by clicking
 * buttons found by name. SetUp builds the scene, hands it to the engine and runs one frame; the
 * tests then look at which objects are active and which beslag is current. The longer test is one
 * chain, in which door type, colour, system, finish and tile are picked in turn and later steps
 * depend on earlier ones.
 */
#include "catalogue/Serie.h"
#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "options/schuifsysteemManager.h"
#include "options/SchuifSysteem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using Names = std::vector<std::string>;

class OptionsSceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        SceneBuildResult built = buildSceneFromFile(DOORSIGHT_TEST_DIR "/fixtures/options/options.json");
        // Reports all build problems before the assertion below ends the setup, so one run shows
        // the complete list.
        for (const auto& p : built.problems) ADD_FAILURE() << p.text();
        ASSERT_TRUE(built.ok());
        engine.setScene(std::move(built.scene));
        engine.step();
        beslagen = BeslagManager::getInstance();
        ASSERT_NE(beslagen, nullptr);
    }
    // Finds inactive objects as well and returns the first match. Objects waiting to be destroyed
    // are skipped, as they could otherwise be taken for a live one of the same name. The name has
    // to exist, because the result is dereferenced.
    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        engine.scene().forEachObject([&](GameObject& go) {
            if (!found && go.name() == name && !go.isDestroyPending()) found = &go;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void tap(const std::string& name) { object(name).getComponent<Button>()->click(); }
    std::string current() const { return beslagen->getCurrentBeslag() ? beslagen->getCurrentBeslag()->gameObject().name() : "<none>"; }

    Engine engine;
    LogCapture log;
    BeslagManager* beslagen = nullptr;
};

TEST_F(OptionsSceneFile, AtStartTheInitialHandleIsOnTheDoorAndNoSystemIsShown) {
    EXPECT_EQ(current(), "Klink_chroom");
    EXPECT_TRUE(object("Klink_chroom").activeSelf());
    EXPECT_FALSE(object("Rail_RVS").activeSelf());
    EXPECT_EQ(beslagen->registeredBeslag().size(), 3u);
    for (const char* system : {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"}) EXPECT_FALSE(object(system).activeSelf()) << system;
    EXPECT_EQ(object("Vesper").getComponent<Serie>()->defaultBeslag.get(), object("Klink_chroom").getComponent<Beslag>());
    // The twin is the handle's first child; its -1 on x is the overall scale, parents included.
    const Transform* twin = object("Klink_chroom").transform().child(0);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->lossyScale(), Vec3(-1, 1, 1)) << "the mirrored twin";
}

TEST_F(OptionsSceneFile, ASlidingDoorWithAStainlessSystemGetsTheStainlessRail) {
    tap("Opties button");
    EXPECT_TRUE(object("Draairichting").activeSelf());
    EXPECT_TRUE(object("Schuifdeur").activeSelf()) << "the series takes sliding doors";
    tap("Schuifdeur");
    EXPECT_FALSE(object("Draairichting").activeSelf());

    object("Kleuren").setActive(true);
    EXPECT_TRUE(object("Grijs").activeSelf()) << "the series has a colour choice";
    tap("Grijs");
    const Material* paint = object("Vesper_VTM01").getComponent<MeshRenderer>()->material(0);
    EXPECT_EQ(paint->color, (Color{128 / 255.0f, 132 / 255.0f, 136 / 255.0f, 1})) << "the door is repainted";
    EXPECT_TRUE(object("SchuifSystemen").activeSelf()) << "the pick goes on to the sliding systems";
    EXPECT_TRUE(object("VesperGroep").activeSelf());

    tap("Tarn button");
    EXPECT_TRUE(object("Tarn").activeSelf());

    GameObject& finishes = object("Afwerkingen");
    // Off and on again, so that the list is enabled with Tarn already chosen.
    finishes.setActive(false);
    finishes.setActive(true);
    EXPECT_TRUE(object("RVS").activeSelf());
    EXPECT_FALSE(object("Brons").activeSelf()) << "the stainless system takes no bronze";

    // the list opens on a finish that fits: the current handle's chrome is not offered here
    GameObject& rails = object("Rails");
    ASSERT_EQ(rails.transform().childCount(), 1u);
    EXPECT_FALSE(object("Klinken").activeSelf()) << "only the sliding grid is shown";
    EXPECT_EQ(object("Klinken").transform().childCount(), 0u);

    tap("RVS");
    std::vector<GameObject*> tiles;
    // No frame runs between the tap and this loop, so tiles removed by the tap may still be
    // children and are left out of the count.
    for (Transform* t : rails.transform().children())
        if (!t->gameObject().isDestroyPending()) tiles.push_back(&t->gameObject());
    // Has to stop on a mismatch, since front() needs a tile.
    ASSERT_EQ(tiles.size(), 1u);
    GameObject& tile = *tiles.front();
    EXPECT_EQ(tile.transform().find("Label product name")->child(0)->gameObject().getComponent<Label>()->text, "Rail RVS");
    EXPECT_TRUE(log.contains("I doorsight: [SchuifBeslagTile] beslagItemChoice Awoke"));

    tile.getComponent<Button>()->click();
    EXPECT_EQ(current(), "Rail_RVS");
    // activeInScene() asks more than activeSelf(): the parents have to be active too.
    EXPECT_TRUE(object("Rail_RVS").activeInScene()) << "the door shows the chosen rail";
    EXPECT_FALSE(object("Klink_chroom").activeSelf());
    EXPECT_EQ(object("SchuifBeslag").transform().position(), Vec3(0, 2.15f, 0.05f));
}

} // namespace
} // namespace ds
