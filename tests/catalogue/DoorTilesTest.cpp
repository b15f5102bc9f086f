/*
 * Checks the list of door tiles that the series manager builds from a series: placing, links,
 * texts, broken templates, and what a tap sets off. A CatalogueScene supplies the manager,
 * templates and panels; a test adds doors, adjusts what it needs, loads the scene into an engine
 * and steps once. Tests that vary the set-up make a new engine and scene for each row, so tiles
 * and events of one row cannot reach the next. The others use the fixture's scene through start().
 */
#include "CatalogueScene.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::CatalogueScene;

// The log capture is declared before the scene, so it already exists while the scene is built and
// is destroyed after it.
class DoorTilesTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    CatalogueScene c;
    Serie* serie = c.addSerie("Kestrel");

    // Called once the doors and the manager's fields are set, since the step after loading builds
    // the tiles from them.
    void start() {
        c.manager->initialSerie = "Kestrel";
        c.load(engine);
        engine.step();
    }
    static Vec3 at(const DoorItemChoice* tile) { return tile->transform().localPosition(); }
};

// Tiles lie 561 apart across and 422 down, the manager's default item sizes. With two per row the
// third tile starts the second row at (0, -422), and the cursor stands at column 1, row 1, the
// next free place. With one per row, three tiles leave it at column 0, row 3.
TEST_F(DoorTilesTest, TilesFillRowsOfTheConfiguredLength) {
    struct Case {
        int perRow;
        std::vector<Vec3> positions;
        std::pair<int, int> cursor;
    };
    const std::vector<Case> cases = {
        {2, {{0, 0, 0}, {561, 0, 0}, {0, -422, 0}}, {1, 1}},
        {1, {{0, 0, 0}, {0, -422, 0}, {0, -844, 0}}, {0, 3}},
        {0, {{0, 0, 0}, {0, -422, 0}, {0, -844, 0}}, {0, 3}}, // wraps after every tile
    };
    for (const Case& k : cases) {
        Engine e;
        CatalogueScene s;
        Serie* serie = s.addSerie("S");
        // Added out of order on purpose: the tiles are expected sorted by name, as a, b, c.
        for (const char* name : {"c", "a", "b"}) s.addDoor(serie, name);
        s.manager->numItemsHorizontal = k.perRow;
        s.manager->initialSerie = "S";
        s.load(e);
        e.step();
        const auto tiles = s.tiles();
        // Stops here on a wrong count, because the loop below indexes k.positions by tile number.
        ASSERT_EQ(tiles.size(), 3u);
        EXPECT_EQ(s.tileNames(), (Names{"a", "b", "c"}));
        for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(at(tiles[i]), k.positions[i]) << k.perRow << " tile " << i;
        EXPECT_EQ(s.manager->tileCursor(), k.cursor) << k.perRow;
    }
}

TEST_F(DoorTilesTest, ATileShowsItsDoorAndLinksBothWays) {
    Product* door = c.addDoor(serie, "VTM01_GIL");
    GameObject* lsarCamera = c.scene.createObject("LSARCamera");
    c.manager->LSARCamera = lsarCamera;
    // The series panel serves as a recognisable object here; the test only checks that the same
    // reference arrives at the tile.
    c.manager->productKeuze = c.kiesSerie;
    // The template gets an odd offset and scale so that the zero position and unit scale expected
    // below can only come from a reset of the picture's transform.
    c.pictureTemplate->transform().setLocalPosition(Vec3(7, 7, 7));
    c.pictureTemplate->transform().setLocalScale(Vec3(3));
    start();

    const auto tiles = c.tiles();
    ASSERT_EQ(tiles.size(), 1u);
    DoorItemChoice* tile = tiles[0];
    EXPECT_EQ(tile->door.get(), door);
    EXPECT_EQ(tile->seriesManager.get(), c.manager);
    EXPECT_EQ(door->doorItemChoice.get(), tile);
    EXPECT_EQ(tile->LSARCamera.get(), lsarCamera);
    EXPECT_EQ(tile->productKeuze.get(), c.kiesSerie);
    EXPECT_EQ(tile->kiesDeur.get(), c.kiesDeur);

    Transform* holder = tile->transform().find("voorbeeld");
    // ASSERT rather than EXPECT, because holder is dereferenced on the next line.
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 1u);
    GameObject& picture = holder->child(0)->gameObject();
    EXPECT_EQ(picture.getComponent<Image>()->sprite, door->thumbnail);
    EXPECT_EQ(picture.transform().localPosition(), Vec3(0));
    EXPECT_EQ(picture.transform().localScale(), Vec3(1));
    EXPECT_EQ(picture.layer(), 5) << "the tile's layer";

    const Label* name = tile->transform().find("Label product name")->gameObject().getComponentInChildren<Label>(true);
    // The door's scene name VTM01_GIL reaches the label in its readable form.
    EXPECT_EQ(name->text, "VTM 01 glas-in-lood");
}

// The line depends on when the tile is first shown. Built under a hidden panel, the tile has its
// door by the time the panel opens, so 40 gives "Roeden 40 mm", while 0 and -5 leave the text
// empty. Built under a visible panel, even 40 leaves it empty.
TEST_F(DoorTilesTest, TheRodWidthLineIsSetOnlyForTilesFirstShownAfterTheirDoorWasSet) {
    struct Case {
        int rodWidth;
        bool builtWhileHidden;
        std::string line;
    };
    const std::vector<Case> cases = {
        {40, true, "Roeden 40 mm"},
        {0, true, ""},
        {-5, true, ""},
        {40, false, ""}, // built while the list is shown: created before its door is known
    };
    for (const Case& k : cases) {
        Engine e;
        CatalogueScene s;
        Serie* serie = s.addSerie("S");
        s.addDoor(serie, "Door", k.rodWidth);
        s.load(e);
        e.step();
        // No initial series is named, so the series is activated by hand after the panel has been
        // hidden or shown. The order of these three calls is the case under test.
        s.kiesDeur->setActive(!k.builtWhileHidden);
        s.manager->activateSerie(serie);
        s.kiesDeur->setActive(true);
        ASSERT_EQ(s.tiles().size(), 1u);
        EXPECT_EQ(s.tiles()[0]->productInfoLabel->text, k.line) << k.rodWidth << (k.builtWhileHidden ? " hidden" : " shown");
    }
}

// Each row damages one part of an otherwise complete scene and expects an exact log line. The
// checks after it show that the failure stops the rest of the list building, yet does not stop
// start-up from showing the series choice.
TEST_F(DoorTilesTest, ATemplateWithoutARequiredPartStopsTheListAndAnnouncesNothing) {
    struct Case {
        std::string what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // row's own scene as its argument.
        void (*breakIt)(CatalogueScene&);
        std::string error;
    };
    // Shared by the template errors. The missing container is reported in a different form, so the
    // last row spells out its whole line.
    const std::string prefix = "E doorsight: [SeriesManager] Cannot build a door tile: ";
    const std::vector<Case> cases = {
        {"no DoorItemChoice", [](CatalogueScene& s) { s.manager->doorChoiceItemTemplate = s.pictureTemplate; },
         prefix + "door tile template 'DoorPicture' has no DoorItemChoice on its root"},
        {"no voorbeeld", [](CatalogueScene& s) { s.pictureParent->setName("example"); },
         prefix + "door tile template 'DoorTile' has no child named \"voorbeeld\""},
        {"no name label", [](CatalogueScene& s) { s.nameParent->setName("Name"); },
         prefix + "door tile template 'DoorTile' has no shown text label under \"Label product name\""},
        // the name goes where the hardware tiles put theirs: a hidden label is no place for it
        {"hidden name label", [](CatalogueScene& s) { s.nameLabel->gameObject().setActive(false); },
         prefix + "door tile template 'DoorTile' has no shown text label under \"Label product name\""},
        {"no rod label", [](CatalogueScene& s) { s.tileChoice->productInfoLabel = nullptr; },
         prefix + "door tile template 'DoorTile' has no text label in DoorItemChoice.productInfoLabel"},
        {"no picture image", [](CatalogueScene& s) { s.manager->doorChoiceRenderItemTemplate = s.pictureParent; },
         prefix + "door picture template 'voorbeeld' has no Image"},
        {"no container", [](CatalogueScene& s) { s.manager->doorChoicesContainer = nullptr; },
         "E doorsight: [SeriesManager] SeriesManager.doorChoicesContainer is not set"},
    };
    for (const Case& k : cases) {
        Engine e;
        // A new capture per row, so an error logged by an earlier row cannot satisfy a later one.
        LogCapture captured;
        CatalogueScene s;
        Serie* serie = s.addSerie("S");
        s.addDoor(serie, "Door");
        s.manager->initialSerie = "S";
        // The damage is done after the door is added and before loading, so the first attempt to
        // build tiles already meets it.
        k.breakIt(s);
        s.load(e);
        e.step();
        EXPECT_TRUE(captured.contains(k.error)) << k.what;
        EXPECT_TRUE(s.tiles().empty()) << k.what;
        EXPECT_TRUE(s.journal->heard.empty()) << k.what << ": later steps do not run";
        EXPECT_EQ(s.hardware->transform().position(), Vec3(0)) << k.what << ": the positioner is not called";
        EXPECT_TRUE(s.kiesSerie->activeSelf()) << k.what << ": start-up still shows the series choice";
    }
}

TEST_F(DoorTilesTest, TappingATileChoosesItsDoorAndOpensTheInformationPanel) {
    Product* first = c.addDoor(serie, "A_door");
    Product* second = c.addDoor(serie, "B_door");
    second->description = "Stompe deur";
    start();
    // Start-up's events are cleared and the panel is opened by hand, so the single ProductChanged
    // and the closed panel below are the work of the tap.
    c.kiesDeur->setActive(true);
    c.journal->heard.clear();

    // Index 1 is B_door, as tiles are sorted by name; choosing the second also shows that the
    // first door is switched off.
    c.tiles()[1]->activate();
    EXPECT_EQ(serie->getCurentProduct(), second);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(c.journal->heard, Names{"ProductChanged"});
    EXPECT_FALSE(c.kiesDeur->activeSelf());
    EXPECT_TRUE(c.infoPanel->activeSelf());
    EXPECT_EQ(c.infoPicture->sprite, second->thumbnail);
    EXPECT_EQ(c.infoName->text, "B door");
    EXPECT_EQ(c.infoDescription->text, "Stompe deur");
}

// The paint note replaces the description rather than joining it: "Massief eiken" disappears when
// afgelakt is true. Without the flag the description is shown as it is, even when empty.
TEST_F(DoorTilesTest, TheInformationPanelShowsThePaintNoteForFinishPaintedSeries) {
    struct Case {
        bool afgelakt;
        std::string description;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {true, "Massief eiken", "afgelakt in RAL9010"},
        {true, "", "afgelakt in RAL9010"},
        {false, "Massief eiken", "Massief eiken"},
        {false, "", ""},
    };
    Product* door = c.addDoor(serie, "Door");
    start();
    // All rows share one door and one scene, so showProduct has to read the series flag and the
    // description anew on each call.
    for (const Case& k : cases) {
        serie->afgelaktRAL9010 = k.afgelakt;
        door->description = k.description;
        // Without this the last row could pass on a text that was already empty; now an empty
        // result proves that the label was written.
        c.infoDescription->text = "stale";
        c.manager->showProduct(door);
        EXPECT_EQ(c.infoDescription->text, k.shown) << k.afgelakt << " '" << k.description << "'";
    }
}

} // namespace
} // namespace ds
