/*
 * Links a watchDog to a two-series catalogue through an optieKeuzeManager and checks that its
 * debugText follows the current series name when a frame runs, not at the moment of the switch.
 */
#include "catalogue/CatalogueScene.h"
#include "options/optieKeuzeManager.h"
#include "shell/watchDog.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(watchDogTest, MirrorsTheCurrentSeriesNameEachFrame) {
    Engine engine;
    test::CatalogueScene c;
    c.addDoor(c.addSerie("Morrow", "Morrow"), "Morrow 1");
    c.addDoor(c.addSerie("Vesper", "Vesper"), "Vesper 1");
    c.manager->initialSerie = "Morrow";
    GameObject* options = c.scene.createObject("Options");
    options->setActive(false); // only its link to the series registry is read
    auto* chooser = options->addComponent<optieKeuzeManager>();
    chooser->seriesManager = c.manager;
    auto* dog = c.scene.createObject("WatchDog")->addComponent<watchDog>();
    dog->optieKeuzeManager = chooser;
    // The initial series and all links are set before loading, so the frames that follow already
    // find them in place.
    c.load(engine);
    engine.step();
    engine.step();
    EXPECT_EQ(dog->debugText, "Morrow");
    c.manager->activateSerie("Vesper");
    EXPECT_EQ(dog->debugText, "Morrow") << "until the next frame";
    engine.step();
    EXPECT_EQ(dog->debugText, "Vesper");
}

} // namespace
} // namespace ds
