/*
 * Checks the lists from which the user picks hardware: the tile grids, the finish filter above
 * them and the height of the scroll content. Choosing a finish with activateAfwerking() clears the
 * grid of the chosen opening type, copies a tile for each item that has the finish and fits, sizes
 * the grid and its parent, and announces the change. A tile links back to its item, so tapping it
 * puts that item on the door. The finish filter asks the same manager which finishes have a
 * fitting item, and it does so when it opens. Changing the opening type alone therefore alters
 * neither the grids nor the filter.
 */
#include "OptionsScene.h"
#include "options/BeslagScrollViewManager.h"
#include "options/FinishChoice.h"
#include "options/FinishChoiceManager.h"
#include "platform/ui/ChoiceMark.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::OptionJournal;
using test::OptionsScene;
// The finish items get when a test names none, so a plain addBeslag("Klink") turns up in this
// list.
constexpr auto kChroom = BeslagMateriaal::matChroom;
// A second finish, for items that have to stay out of the first one's list.
constexpr auto kZwart = BeslagMateriaal::matZwart;

class HardwareListTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    OptionsScene o;
    Serie* linden = o.addSerie("Linden");
    OptionJournal* journal = o.scene.createObject("OptionJournal")->addComponent<OptionJournal>();

    // The log is cleared after loading, so a message found later comes from building tiles and not
    // from the templates waking up.
    void start() {
        o.manager->initialSerie = "Linden";
        o.load(engine);
        engine.step();
        log.clear();
    }
    // Local positions in the order of the tiles, so that they can be compared with the cells
    // counted from the grid's origin.
    std::vector<Vec3> positions(const GameObject* grid) const {
        std::vector<Vec3> out;
        for (const BeslagItemChoice* t : OptionsScene::tilesIn(grid)) out.push_back(t->transform().localPosition());
        return out;
    }
    // An item fits a turning door unless told otherwise, so both flags have to change to get one
    // that only slides.
    Beslag* slidingFitting(const std::string& name, BeslagMateriaal finish = kChroom) {
        Beslag* b = o.addBeslag(name, finish);
        b->isSlidingDoorCompatible = true;
        b->isRotatingDoorCompatible = false;
        return b;
    }
};

TEST_F(HardwareListTest, TilesFillTheGridAndSizeItsContainerByCompletedRows) {
    struct Case {
        int perRow;
        std::vector<Vec3> positions;
        float height;
    };
    // Tiles step 561 to the right and 422 down. Three tiles at one per row complete three rows: 3
    // * 422 = 1266. At two per row the third tile starts a second row, but 3 / 2 gives one
    // completed row, so the height is 422.
    const std::vector<Case> cases = {
        {1, {{0, 0, 0}, {0, -422, 0}, {0, -844, 0}}, 1266},
        {2, {{0, 0, 0}, {561, 0, 0}, {0, -422, 0}}, 422}, // the partly filled last row does not count
    };
    for (const Case& k : cases) {
        Engine e;
        OptionsScene s;
        s.addSerie("Linden");
        s.manager->initialSerie = "Linden";
        // Four items, one of them in the other finish and placed between B and C. It must leave no
        // gap: C takes the third cell, not the fourth.
        for (const char* name : {"A", "B", "Other finish", "C"}) s.addBeslag(name, name[0] == 'O' ? kZwart : kChroom);
        s.beslagen->numItemsHorizontal = k.perRow;
        // Only the grid gets this width offset. Finding 30 on the parent as well shows that the
        // parent takes the grid's whole size and not just its height.
        static_cast<RectTransform&>(s.turningGrid->transform()).setSizeDelta(Vec2(30, 5));
        s.load(e);
        e.step();

        s.beslagen->activateAfwerking(kChroom);
        EXPECT_EQ(OptionsScene::tileNames(s.turningGrid), (Names{"A", "B", "C"})) << "in registration order";
        EXPECT_EQ(positions(s.turningGrid), k.positions) << k.perRow;
        EXPECT_EQ(OptionsScene::height(s.turningGrid), Vec2(30, k.height)) << "the width offset stays";
        EXPECT_EQ(OptionsScene::height(s.turningScroll), Vec2(30, k.height)) << "the parent takes the same";
    }
}

TEST_F(HardwareListTest, ATileShowsAPreviewOfItsItemAndLinksBothWays) {
    Beslag* item = o.addBeslag("Tamsin50_zwart");
    item->guiSize = 0.5f;
    item->transform().setLocalScale(Vec3(2, 4, 6));
    item->transform().setLocalEulerAngles(Vec3(0, 90, 0));
    // The template is moved off the origin, so the zero position checked below shows that the copy
    // is put back in the middle of its holder.
    o.previewTemplate->transform().setLocalPosition(Vec3(7, 7, 7));
    start();
    o.beslagen->activateAfwerking(kChroom);

    const auto tiles = OptionsScene::tilesIn(o.turningGrid);
    ASSERT_EQ(tiles.size(), 1u);
    BeslagItemChoice* tile = tiles[0];
    EXPECT_EQ(tile->beslag.get(), item);
    EXPECT_EQ(tile->beslagManager.get(), o.beslagen);
    EXPECT_EQ(item->beslagItemChoice.get(), tile);
    // The log was cleared after loading, so this line comes from the copied tile.
    EXPECT_TRUE(log.contains("I doorsight: [BeslagTile] beslagItemChoice Awoke"));

    Transform* holder = tile->transform().find("voorbeeld")->find("mesh");
    ASSERT_EQ(holder->childCount(), 1u);
    const GameObject& preview = holder->child(0)->gameObject();
    const MeshRenderer* drawn = preview.getComponent<MeshRenderer>();
    EXPECT_EQ(drawn->mesh, item->getComponent<MeshRenderer>()->mesh);
    EXPECT_EQ(drawn->materials, item->getComponent<MeshRenderer>()->materials);
    EXPECT_EQ(preview.transform().localPosition(), Vec3(0));
    // Opposite quaternions stand for the same rotation and give a dot product of -1, hence the
    // absolute value: a result of 1 means equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(preview.transform().localRotation(), item->transform().localRotation())), 1.0f, 1e-6f)
        << "the item's own rotation";
    // The item's scale times its guiSize: (2, 4, 6) * 0.5 = (1, 2, 3).
    EXPECT_EQ(preview.transform().localScale(), Vec3(1, 2, 3)) << "half the item's own scale";
    EXPECT_EQ(preview.layer(), 5) << "the tile's layer";
    EXPECT_EQ(tile->transform().find("Label product name")->child(0)->gameObject().getComponent<Label>()->text,
              "Tamsin 50 cm zwart");
}

TEST_F(HardwareListTest, AFinishChangeRebuildsOnlyTheGridOfTheChosenOpeningType) {
    o.addBeslag("Klink");
    Beslag* both = o.addBeslag("Beide");
    both->isSlidingDoorCompatible = true;
    slidingFitting("Rail");
    start();

    o.beslagen->activateAfwerking(kChroom);
    EXPECT_EQ(OptionsScene::tileNames(o.turningGrid), (Names{"Klink", "Beide"}));
    EXPECT_EQ(OptionsScene::tileNames(o.slidingGrid), Names{});
    // Both events come from the one call, the finish first. The hardware event is sent although
    // the current item has not changed.
    EXPECT_EQ(journal->heard, (Names{"AfwerkingChanged", "BeslagChanged"}));

    // The flag only decides which grid the next finish change works on. The grids stay as they are
    // until activateAfwerking() is called again, even with the same finish.
    o.opties->setSlidingDoorChosen(true);
    o.beslagen->activateAfwerking(kChroom);
    EXPECT_EQ(OptionsScene::tileNames(o.slidingGrid), (Names{"Beide", "Rail"}));
    EXPECT_EQ(OptionsScene::tileNames(o.turningGrid), (Names{"Klink", "Beide"})) << "the other grid keeps its tiles";
    EXPECT_FALSE(o.turningGrid->activeSelf()) << "out of sight and out of reach";
    EXPECT_TRUE(o.slidingGrid->activeSelf());
    // The sliding grid has cell counters of its own: Beide is second in the turning grid but first
    // here.
    EXPECT_EQ(positions(o.slidingGrid), (std::vector<Vec3>{{0, 0, 0}, {0, -422, 0}}));

    o.opties->setSlidingDoorChosen(false);
    o.beslagen->activateAfwerking(kChroom);
    EXPECT_EQ(OptionsScene::tileNames(o.turningGrid), (Names{"Klink", "Beide"})) << "cleared first, no overlap";
    EXPECT_EQ(positions(o.turningGrid), (std::vector<Vec3>{{0, 0, 0}, {0, -422, 0}})) << "its counters restarted";
    EXPECT_TRUE(o.turningGrid->activeSelf());
    EXPECT_FALSE(o.slidingGrid->activeSelf());
    EXPECT_EQ(o.beslagen->getCurrentBeslag(), nullptr) << "a finish change leaves the current item alone";
}

TEST_F(HardwareListTest, AFinishWithoutFittingItemsEmptiesTheGridAndKeepsItsHeight) {
    o.addBeslag("Klink");
    o.addBeslag("Zwart", kZwart)->isVesper2Compatible = true; // fits no series here
    start();
    o.beslagen->activateAfwerking(kChroom);
    engine.step();
    // Nothing fits this finish, so no tile is placed and no new height is set. The 422 below is
    // left from the single tile of the list before.
    o.beslagen->activateAfwerking(kZwart);
    engine.step();
    EXPECT_EQ(OptionsScene::tileNames(o.turningGrid), Names{});
    EXPECT_EQ(OptionsScene::height(o.turningGrid).y, 422);
}

TEST_F(HardwareListTest, TappingATileShowsItsItemEvenWhenItNoLongerFits) {
    Beslag* klink = o.addBeslag("Klink", BeslagMateriaal::brons);
    o.systemObjects[0]->getComponent<SchuifSysteem>()->isRVS = true;
    start();
    o.beslagen->activateAfwerking(BeslagMateriaal::brons);
    // Choosing a stainless system makes the bronze handle unfit after its tile was built. The list
    // is not rebuilt, so the tile is still there, and a tap on it does not ask the rules again.
    o.systems->runeSelected();
    ASSERT_FALSE(o.beslagen->isCompatibleWithCurrentSerie(*klink));

    OptionsScene::tilesIn(o.turningGrid)[0]->activate();
    EXPECT_EQ(o.beslagen->getCurrentBeslag(), klink);
    EXPECT_TRUE(klink->gameObject().activeSelf());
}

TEST_F(HardwareListTest, AnIncompleteTemplateIsReportedBeforeAnythingIsCopied) {
    struct Case {
        const char* what;
        // Receives the case's own fresh scene, so the damage of one case does not reach the next.
        std::function<void(OptionsScene&)> breakIt;
        std::string error;
    };
    // The beginning shared by the errors about the tile template. It ends in a space, and a case
    // adds what is wrong. The preview template and the empty fields have messages of their own.
    const std::string tile = "E doorsight: [BeslagManager] Cannot build a hardware tile: hardware tile template 'BeslagTile' ";
    const std::vector<Case> cases = {
        {"no choice", [](OptionsScene& s) { destroy(s.beslagTileTemplate->getComponent<BeslagItemChoice>()); },
         tile + "has no BeslagItemChoice on its root"},
        {"no voorbeeld", [](OptionsScene& s) { s.beslagTileTemplate->transform().find("voorbeeld")->gameObject().setName("x"); },
         tile + "has no child named \"voorbeeld\""},
        {"no mesh", [](OptionsScene& s) { s.beslagTileTemplate->transform().find("voorbeeld")->child(0)->gameObject().setName("x"); },
         tile + "has no child \"mesh\" under \"voorbeeld\""},
        {"hidden label", [](OptionsScene& s) { s.beslagTileTemplate->transform().find("Label product name")->child(0)->gameObject().setActive(false); },
         tile + "has no shown text label under \"Label product name\""},
        {"preview without renderer", [](OptionsScene& s) { destroy(s.previewTemplate->getComponent<MeshRenderer>()); },
         "E doorsight: [BeslagManager] Cannot build a hardware tile: hardware preview template 'Preview' has no MeshRenderer"},
        {"no template", [](OptionsScene& s) { s.beslagen->beslagChoiceItemTemplate = nullptr; },
         "E doorsight: [BeslagManager] BeslagManager.beslagChoiceItemTemplate is not set"},
        {"no container", [](OptionsScene& s) { s.beslagen->beslagChoicesContainer = nullptr; },
         "E doorsight: [BeslagManager] BeslagManager.beslagChoicesContainer is not set"},
    };
    for (const Case& k : cases) {
        Engine e;
        LogCapture l;
        OptionsScene s;
        s.addSerie("Linden");
        s.manager->initialSerie = "Linden";
        Beslag* item = s.addBeslag("Klink");
        auto* j = s.scene.createObject("OptionJournal")->addComponent<OptionJournal>();
        s.load(e);
        e.step();
        // Builds a good list first, because the point is what happens to it: the template has to
        // be checked before the old tiles are cleared, or a broken template would leave an empty
        // grid.
        s.beslagen->activateAfwerking(kChroom); // a list built while the templates were complete
        j->heard.clear();
        k.breakIt(s);
        // The step comes before the count, so objects still on their way out after the first list
        // do not change the comparison.
        e.step();
        const size_t objects = s.scene.objectCount();

        s.beslagen->activateAfwerking(kChroom);
        // Called directly as well, since making a single tile has to check the templates on its
        // own and not lean on the list that normally calls it.
        s.beslagen->makeChoiceItem(item);
        EXPECT_TRUE(l.contains(k.error)) << k.what;
        EXPECT_EQ(s.scene.objectCount(), objects) << k.what << ": nothing copied";
        if (s.beslagen->beslagChoicesContainer) {
            EXPECT_EQ(OptionsScene::tileNames(s.turningGrid), Names{"Klink"}) << k.what << ": the old list stays";
        }
        // A change that fails is not announced, so listeners do not react to a list that was not
        // rebuilt.
        EXPECT_EQ(j->heard, Names{}) << k.what;
    }
}

// Two places where a height cannot be set. First the grid is a rectangle but its parent is not, so
// the grid gets its 422 and only the parent is skipped. Then the sliding container itself is not
// one, so its parent keeps its 100 by 100 too, although that is a rectangle.
TEST_F(HardwareListTest, AContainerThatIsNoRectangleLayoutKeepsItsHeightWithAWarning) {
    GameObject* plainParent = o.scene.createObject("Plain", &o.hardwareList->transform());
    o.turningGrid->transform().setParent(&plainParent->transform());
    GameObject* plainGrid = o.scene.createObject("PlainGrid", &o.slidingScroll->transform());
    o.beslagen->slidingBeslagChoicesContainer = plainGrid;
    o.addBeslag("Klink");
    slidingFitting("Rail");
    start();

    o.beslagen->activateAfwerking(kChroom);
    EXPECT_EQ(OptionsScene::height(o.turningGrid).y, 422);
    EXPECT_TRUE(log.contains("W doorsight: [BeslagManager] BeslagManager.beslagChoicesContainer 'Klinken' has no rectangle layout as parent; the parent's height stays"));
    o.opties->setSlidingDoorChosen(true);
    o.beslagen->activateAfwerking(kChroom);
    EXPECT_EQ(OptionsScene::tileNames(plainGrid), Names{"Rail"}) << "the tile is built all the same";
    EXPECT_TRUE(log.contains("W doorsight: [BeslagManager] BeslagManager.slidingBeslagChoicesContainer 'PlainGrid' is not a rectangle layout; its height stays"));
    EXPECT_EQ(OptionsScene::height(o.slidingScroll), Vec2(100, 100)) << "untouched";
}

TEST_F(HardwareListTest, TheFinishFilterShowsOnlyFinishesWithAFittingItem) {
    GameObject* filter = o.scene.createObject("Afwerkingen", &o.canvas->transform(), test::rect());
    auto* manager = filter->addComponent<FinishChoiceManager>();
    manager->beslagManager = o.beslagen;
    std::vector<GameObject*> controls;
    for (BeslagMateriaal finish : {kChroom, kZwart, BeslagMateriaal::roestVastStaal}) {
        GameObject* control = o.scene.createObject("Finish", &filter->transform(), test::rect());
        control->addComponent<FinishChoice>()->finishMaterial = finish;
        controls.push_back(control);
    }
    controls[2]->setActive(false); // a hidden control is found too
    o.addBeslag("Klink");
    slidingFitting("Rail", BeslagMateriaal::roestVastStaal);
    filter->setActive(false);
    start();

    // On a turning door, chrome has Klink, black has no item and stainless steel has only Rail,
    // which slides.
    filter->setActive(true);
    EXPECT_TRUE(controls[0]->activeSelf());
    EXPECT_FALSE(controls[1]->activeSelf()) << "no item in that finish";
    EXPECT_FALSE(controls[2]->activeSelf()) << "its item does not fit a turning door";

    o.opties->setSlidingDoorChosen(true);
    EXPECT_FALSE(controls[2]->activeSelf()) << "not re-evaluated while shown";
    filter->setActive(false);
    filter->setActive(true);
    EXPECT_FALSE(controls[0]->activeSelf());
    // This control was hidden before the filter first opened. Showing it now proves that the
    // search for controls includes hidden ones, without which a finish could never come back.
    EXPECT_TRUE(controls[2]->activeSelf());
}

TEST_F(HardwareListTest, TheFinishFilterOpensOnTheCurrentItemsFinishOrElseTheFirstOffered) {
    GameObject* filter = o.scene.createObject("Afwerkingen", &o.canvas->transform(), test::rect());
    filter->addComponent<FinishChoiceManager>()->beslagManager = o.beslagen;
    std::vector<GameObject*> marks;
    for (BeslagMateriaal finish : {kChroom, kZwart, BeslagMateriaal::roestVastStaal}) {
        GameObject* control = o.scene.createObject("Finish", &filter->transform(), test::rect());
        control->addComponent<FinishChoice>()->finishMaterial = finish;
        marks.push_back(o.scene.createObject("Selected", &control->transform(), test::rect()));
        marks.back()->setActive(false);
        control->addComponent<ChoiceMark>()->mark = marks.back();
    }
    o.addBeslag("Klink");
    Beslag* black = o.addBeslag("Zwarte klink", kZwart);
    slidingFitting("Rail", BeslagMateriaal::roestVastStaal);
    filter->setActive(false);
    start();

    // The black item is made current before the filter opens. Chrome comes first and is offered
    // too, so opening on black shows that the current item goes before the order of the controls.
    o.beslagen->activateBeslag(black);
    filter->setActive(true);
    EXPECT_EQ(OptionsScene::tileNames(o.turningGrid), Names{"Zwarte klink"}) << "the current item's finish";
    EXPECT_EQ((std::vector<bool>{marks[0]->activeSelf(), marks[1]->activeSelf(), marks[2]->activeSelf()}),
              (std::vector<bool>{false, true, false}));

    // For a sliding door Klink and the black handle drop out, and Rail alone remains. The current
    // item's finish is no longer offered, so the filter falls back to stainless steel, the third
    // control but the first one offered.
    o.opties->setSlidingDoorChosen(true); // black has no sliding finish to offer
    filter->setActive(false);
    filter->setActive(true);
    EXPECT_EQ(OptionsScene::tileNames(o.slidingGrid), Names{"Rail"}) << "the first finish offered";
    EXPECT_TRUE(marks[2]->activeSelf());
    EXPECT_FALSE(marks[1]->activeSelf());
    EXPECT_FALSE(o.turningGrid->activeSelf());
}

// The scene has no items, so these heights cannot come from built tiles: the sizer sets a fixed
// height for each of the two lists and leaves the width offset at 0.
TEST_F(HardwareListTest, TheHardwareScrollContentTakesTheHeightOfEachList) {
    GameObject* content = o.scene.createObject("Content", &o.hardwareList->transform(), test::rect());
    auto* sizer = o.hardwareList->addComponent<BeslagScrollViewManager>();
    sizer->scrollViewContent = &content->transform();
    start();
    sizer->schuifGekozen();
    EXPECT_EQ(OptionsScene::height(content), Vec2(0, 26618));
    sizer->klinkGekozen();
    EXPECT_EQ(OptionsScene::height(content), Vec2(0, 48992));
}

} // namespace
} // namespace ds
