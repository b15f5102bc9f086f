/*
 * Checks which panels SeriesChoice shows and hides, what it asks of the series registry, and how
 * DeurScrollViewManager sizes the door list. SetUp wires the choice to the scene's objects, and
 * the tests call c.load() and engine.step() before using it, since start-up switches panels too.
 * Panel states are compared as strings of 'a' and 'i' built by flags(), while the scene's journal
 * records the change events. Tests that count events clear the journal just before the operation
 * they examine.
 */
#include "CatalogueScene.h"
#include "catalogue/DeurScrollViewManager.h"
#include "catalogue/SeriesChoice.h"
#include "placement/ARManager.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::CatalogueScene;

class SeriesChoiceTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    CatalogueScene c;
    Serie* morrow = c.addSerie("Morrow");
    Serie* linden = c.addSerie("Linden");
    Product* door = c.addDoor(morrow, "Door", 40);
    GameObject* lsarCamera = c.scene.createObject("LSARCamera");
    GameObject* lsarMenu = c.scene.createObject("LSARMenu");
    GameObject* productKeuze = c.scene.createObject("productKeuze", &c.canvas->transform(), test::rect());
    SeriesChoice* choice = c.scene.createObject("SeriesChoice")->addComponent<SeriesChoice>();

    // Linden is the initial series although the one door belongs to Morrow, so a switch to Morrow
    // is a real change that also brings a first door and tile.
    void SetUp() override {
        choice->seriesManager = c.manager;
        choice->LSARCamera = lsarCamera;
        choice->LSARMenu = lsarMenu;
        choice->productKeuze = productKeuze;
        choice->kiesSerie = c.kiesSerie;
        choice->kiesDeur = c.kiesDeur;
        choice->productInfo = c.infoPanel;
        c.manager->initialSerie = "Linden";
    }

    // The order here fixes the meaning of each position in the flag strings. Moving or adding a
    // panel means rewriting the expected strings and the column heading in the case table.
    std::vector<GameObject*> panels() const {
        return {lsarCamera, lsarMenu, c.kiesSerie, c.kiesDeur, c.infoPanel, productKeuze};
    }
    void setAll(bool active) {
        for (GameObject* p : panels()) p->setActive(active);
    }
    // 'a' active, 'i' inactive, per panel in the order of panels()
    std::string flags() const {
        std::string out;
        // Reads the panel's own flag, so an inactive parent would not turn an 'a' into an 'i'.
        for (GameObject* p : panels()) out += p->activeSelf() ? 'a' : 'i';
        return out;
    }
};

TEST_F(SeriesChoiceTest, EachOperationSetsItsPanelFlags) {
    struct Case {
        std::string operation;
        std::function<void(SeriesChoice&)> run;
        std::string fromActive;   // flags after the operation, all panels active before
        std::string fromInactive; // ... all panels inactive before
    };
    Serie* lindenSerie = linden;
    // Running an operation from both extremes separates what it sets from what it leaves alone:
    // a/a is switched on, i/i is switched off, a/i is untouched. For enable, "aaaiia" and "iiaiii"
    // say that kiesSerie goes on, kiesDeur and infoPanel go off, and the camera, menu and
    // productKeuze keep their state.
    const std::vector<Case> cases = {
        //                                                                     camera menu serie deur info keuze
        {"enable", [](SeriesChoice& s) { s.enable(); }, "aaaiia", "iiaiii"},
        {"chooseSeries", [=](SeriesChoice& s) { s.chooseSeries(lindenSerie); }, "aaiaaa", "aaiaii"},
        {"chooseDoor", [=](SeriesChoice& s) { s.chooseDoor(lindenSerie); }, "aaiaaa", "aaiaii"},
    };
    c.load(engine);
    engine.step();
    for (const Case& k : cases) {
        setAll(true);
        k.run(*choice);
        EXPECT_EQ(flags(), k.fromActive) << k.operation;
        setAll(false);
        k.run(*choice);
        EXPECT_EQ(flags(), k.fromInactive) << k.operation;
    }
}

TEST_F(SeriesChoiceTest, BeforeTheFirstFrameOnlyTheSeriesChoiceIsShown) {
    c.load(engine);
    // Set after the load and before the first step, so the two 'i' flags below can come from
    // nothing but start-up.
    setAll(true);
    engine.step(); // the registry's and the choice's start-up
    EXPECT_EQ(flags(), "aaaiia");
}

TEST_F(SeriesChoiceTest, ChoosingASeriesBuildsItsListBeforeShowingIt) {
    c.load(engine);
    engine.step();
    // Gives Morrow a current door while Linden is still the current series. The journal is cleared
    // next so that just the events of chooseSeries are compared.
    morrow->activateProduct(door);
    c.journal->heard.clear();

    choice->chooseSeries(morrow);
    EXPECT_EQ(c.manager->getCurrentSerie(), morrow);
    EXPECT_EQ(c.journal->heard, (Names{"SerieChanged", "ProductChanged"}));
    ASSERT_EQ(c.tiles().size(), 1u);
    // The 40 is the value passed to addDoor in the fixture.
    EXPECT_EQ(c.tiles()[0]->productInfoLabel->text, "Roeden 40 mm") << "the tile was first shown after its door was set";

    choice->chooseSeries(morrow);
    EXPECT_EQ(morrow->getCurentProduct(), door) << "choosing the current series keeps its door";
    EXPECT_EQ(c.tiles().size(), 1u);

    c.journal->heard.clear();
    choice->chooseDoor(linden);
    EXPECT_EQ(c.manager->getCurrentSerie(), morrow) << "the argument is not used";
    EXPECT_TRUE(c.journal->heard.empty());
}

TEST_F(SeriesChoiceTest, ExitShowsTheSeriesChoiceThenStartsPlacing) {
    auto device = std::make_shared<DeviceProfile>();
    device->fusionProvider = FusionProvider::VisionOnly;
    ScopedApplication app{{"", "", "", "", device, true}};
    GameObject* door3d = c.scene.createObject("Door3D");
    ARManager* placement = c.scene.createObject("ARManager")->addComponent<ARManager>();
    placement->doorObject = &door3d->transform();
    door3d->setActive(false);
    choice->ARManager = placement;
    c.load(engine);
    engine.step();
    morrow->activateProduct(door);
    setAll(true);
    c.journal->heard.clear();

    std::string flagsWhenPlacing;
    // The final flags cannot show whether the panels were switched before or after placing began.
    // The sink therefore takes a snapshot at the moment the tracker line is logged.
    const int sink = addLogSink([&](const LogEntry& e) {
        if (e.message.starts_with("TRACKER PROVIDER: ")) flagsWhenPlacing = flags();
    });
    choice->exit();
    // The sink holds references to locals of this test, so it must be gone before they are.
    removeLogSink(sink);
    EXPECT_EQ(flagsWhenPlacing, "aaaiii") << "the panels are switched before placing starts";
    EXPECT_EQ(flags(), "aaaiii");
    EXPECT_EQ(placement->mode(), ARMode::LSARPlacing);
    EXPECT_TRUE(door3d->activeSelf());
    // Linden is still the series from start-up: activating a door of Morrow did not make Morrow
    // current, and neither did exit().
    EXPECT_EQ(c.manager->getCurrentSerie(), linden);
    EXPECT_EQ(morrow->getCurentProduct(), door) << "exit changes no series or door";
    EXPECT_TRUE(c.journal->heard.empty());
}

TEST_F(SeriesChoiceTest, TheDoorListHeightFollowsTheFeaturedSeries) {
    struct Case {
        std::function<void(DeurScrollViewManager&)> handler;
        float height;
    };
    const std::vector<Case> cases = {
        {&DeurScrollViewManager::morrowGekozen, 1724.5f},  {&DeurScrollViewManager::lindenGekozen, 8862.3f},
        {&DeurScrollViewManager::quillGekozen, 1724.5f},   {&DeurScrollViewManager::sorrelGekozen, 2501.6f},
        {&DeurScrollViewManager::halyardGekozen, 2503.2f}, {&DeurScrollViewManager::kestrelGekozen, 4909.1f},
        {&DeurScrollViewManager::emberGekozen, 5662.3f},   {&DeurScrollViewManager::pewterGekozen, 2505.2f},
    };
    auto* content = static_cast<RectTransform*>(&c.container->transform());
    // Starts from a width of 300 so that the expected width of 0 shows the handlers set both
    // dimensions, not just the height.
    content->setSizeDelta(Vec2(300, 10));
    auto* manager = c.scene.createObject("DeurScrollViewManager")->addComponent<DeurScrollViewManager>();
    manager->scrollViewContent = content;
    c.load(engine);
    engine.step();
    for (const Case& k : cases) {
        k.handler(*manager);
        EXPECT_EQ(content->sizeDelta(), Vec2(0, k.height));
    }
}

TEST_F(SeriesChoiceTest, ScrollContentThatIsNoRectangleLayoutIsReported) {
    auto* manager = c.scene.createObject("DeurScrollViewManager")->addComponent<DeurScrollViewManager>();
    // The registry object has a plain transform, so the field accepts it but the handler finds no
    // rectangle to resize and has to log an error.
    manager->scrollViewContent = &c.registryObject->transform();
    c.load(engine);
    engine.step();
    manager->emberGekozen();
    EXPECT_TRUE(log.contains("E doorsight: [DeurScrollViewManager] DeurScrollViewManager.scrollViewContent is not a "
                             "rectangle layout"));
}

} // namespace
} // namespace ds
