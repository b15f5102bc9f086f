/*
 * Checks the door colour panel, from opening it to picking a swatch, on a small scene of three
 * swatches. Opening the panel arranges the swatches by what the current series offers and fits the
 * list's height to them; a pick goes through the colour manager to the materials and then on to
 * the next panel or back to placing. The fixture loads the scene with the panel closed, so a test
 * decides when it first opens. Swatches are arranged on opening, so a test that changes the series
 * closes and opens the panel again before it checks their places.
 */
#include "OptionsScene.h"
#include "catalogue/EventManager.h"
#include "options/DoorColor.h"
#include "options/colorManager.h"
#include "options/enableAllColors.h"
#include "options/fitContent.h"
#include "placement/ARManager.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::rect;

// Hears every event the change hub announces while it is enabled.
class EveryChange : public Component {
public:
    // Kept in order of arrival. Enabling the listener already fills it, so a test clears it just
    // before the action it measures.
    std::vector<ChangeEvent> heard;
    EveryChange() {
        listenWhileEnabled(*this, ChangeEvent::ProductChanged, &EveryChange::onProduct);
        listenWhileEnabled(*this, ChangeEvent::SerieChanged, &EveryChange::onSerie);
        listenWhileEnabled(*this, ChangeEvent::ColorChanged, &EveryChange::onColor);
        listenWhileEnabled(*this, ChangeEvent::BeslagChanged, &EveryChange::onBeslag);
        listenWhileEnabled(*this, ChangeEvent::AfwerkingChanged, &EveryChange::onAfwerking);
    }
    // One handler per event, because a handler gets no argument that tells which event called it.
    void onProduct() { heard.push_back(ChangeEvent::ProductChanged); }
    void onSerie() { heard.push_back(ChangeEvent::SerieChanged); }
    void onColor() { heard.push_back(ChangeEvent::ColorChanged); }
    void onBeslag() { heard.push_back(ChangeEvent::BeslagChanged); }
    void onAfwerking() { heard.push_back(ChangeEvent::AfwerkingChanged); }
};

// The colour panel: a list (moved up by 300) of swatches 100 high, pivot in the middle, at y 0,
// -200 and -400, the paint materials and a placement controller left in the confirmed mode.
class ColourScene : public test::OptionsScene {
public:
    // These initialisers run in order of declaration and use the ones above them: list needs
    // scrollContent, which needs panel. Moving a member above its parent would read a pointer that
    // is not set yet.
    GameObject* panel = scene.createObject("Kleuren", &canvas->transform(), rect());
    enableAllColors* opener = panel->addComponent<enableAllColors>();
    GameObject* scrollContent = scene.createObject("Scroll", &panel->transform(), rect());
    GameObject* list = scene.createObject("Lijst", &scrollContent->transform(), rect());
    fitContent* fitter = list->addComponent<fitContent>();
    colorManager* colours = scene.createObject("ColorManager")->addComponent<colorManager>();
    std::shared_ptr<Material> paint = std::make_shared<Material>();
    std::shared_ptr<Material> otherPaint = std::make_shared<Material>();
    std::shared_ptr<Material> untouched = std::make_shared<Material>();
    GameObject* lsarMenu = scene.createObject("LSARMenu");
    ARManager* placement = scene.createObject("ARManager")->addComponent<ARManager>();
    // In order of creation, which the tests index by: 0 is Wit, 1 is Antraciet (the default), 2 is
    // Grijs.
    std::vector<DoorColor*> swatches;

    ColourScene() {
        colours->affectedMaterials = {paint, otherPaint};
        placement->LSARMenuGUI = lsarMenu;
        list->transform().setLocalPosition(Vec3(0, 300, 0));
        for (const char* name : {"Wit", "Antraciet", "Grijs"}) addSwatch(name, Color{0.1f, 0.2f, 0.3f, 1});
        swatches[1]->isDefaultColor = true;
    }

    // Places the swatch by the number already there, so the size must be read before the
    // push_back: a fourth swatch lands at -200 * 3 = -600. A test that wants an extra swatch adds
    // it before start(), so that it is loaded with its references filled in like the others.
    DoorColor* addSwatch(const std::string& name, Color colour) {
        GameObject* swatch = scene.createObject(name, &list->transform(), rect());
        swatch->transform().setLocalPosition(Vec3(5, -200.0f * static_cast<float>(swatches.size()), 0));
        auto* c = swatch->addComponent<DoorColor>();
        c->color = colour;
        c->sampleImage = scene.createObject("Staal", &swatch->transform(), rect())->addComponent<Image>();
        c->colorManager = colours;
        c->optieKeuzeManager = opties;
        c->aRManager = placement;
        c->seriesManager = manager;
        c->fitContent = fitter;
        swatches.push_back(c);
        opener->kleuren.push_back(c);
        return c;
    }
    // Reads each swatch's own switch, not whether it is visible in the scene, so a closed panel
    // does not make the answer empty.
    Names shown() const {
        Names out;
        for (const DoorColor* s : swatches)
            if (s->gameObject().activeSelf()) out.push_back(s->gameObject().name());
        return out;
    }
    float listHeight() const { return height(list).y; }
};

// Members go in reverse order of declaration, so the scene is destroyed before the log capture and
// the engine it was loaded into.
class DoorColourTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    ColourScene c;
    Serie* withChoice = c.addSerie("Kestrel");
    Serie* withoutChoice = c.addSerie("Linden");

    // The colour choice, the first series and the closed panel are set before loading, because the
    // scene reads them when it comes up. The log is cleared last, so a test finds only messages
    // caused by its own steps.
    void start(const std::string& serie) {
        withChoice->kleurKeuzeMogelijk = true;
        c.manager->initialSerie = serie;
        c.panel->setActive(false);
        c.load(engine);
        engine.step();
        c.placement->setModeLSARConfirmed();
        log.clear();
    }
    // Switching off first matters: the swatches are arranged when the panel becomes active, and it
    // may already be open.
    void reopen() {
        c.panel->setActive(false);
        c.panel->setActive(true);
    }
};

TEST_F(DoorColourTest, ASeriesWithColourChoiceShowsEverySwatchAtItsOwnPlace) {
    start("Kestrel");
    c.panel->setActive(true);
    EXPECT_EQ(c.shown(), (Names{"Wit", "Antraciet", "Grijs"}));
    EXPECT_EQ(c.swatches[2]->transform().localPosition(), Vec3(5, -400, 0));
    // With the pivot in the middle, the first swatch spans 50 to -50 and the last -350 to -450,
    // which gives 500. The list's own offset of 300 plays no part.
    EXPECT_EQ(c.listHeight(), 50 + 450) << "from the first swatch's top edge to the last one's lower edge";
    EXPECT_EQ(c.swatches[0]->sampleImage->color, (Color{0.1f, 0.2f, 0.3f, 1})) << "tinted when created";
}

// Builds its own engine and scene per round and leaves the fixture's scene unloaded, since the
// first series has to be set before loading.
TEST_F(DoorColourTest, WithoutColourChoiceOnlyTheDefaultSwatchStaysAtTheTop) {
    for (const char* initial : {"Linden", ""}) { // a series without colour choice, and no series at all
        Engine e;
        ColourScene s;
        s.addSerie("Linden");
        s.manager->initialSerie = initial;
        s.panel->setActive(false);
        s.load(e);
        e.step();

        s.panel->setActive(true);
        EXPECT_EQ(s.shown(), Names{"Antraciet"}) << '"' << initial << '"';
        EXPECT_EQ(s.swatches[1]->transform().localPosition(), Vec3(5, -322.5f, 0)) << initial;
        EXPECT_EQ(s.list->transform().localPosition(), Vec3(0)) << "the swatch's parent is reset";
        // The swatch spans -272.5 to -372.5, wholly below the list's origin, so the origin serves
        // as the top edge and the height is 372.5 instead of 100.
        EXPECT_EQ(s.listHeight(), 322.5f + 50) << "from the list's origin down to the one swatch's lower edge";
    }
}

// Antraciet was moved to -322.5 by the first opening. Finding it at -200 afterwards shows that a
// swatch remembers its first place and does not take the current one for it.
TEST_F(DoorColourTest, ReturningToASeriesWithColourChoiceRestoresEveryPlace) {
    start("Linden");
    c.panel->setActive(true);
    c.manager->activateSerie(withChoice);
    EXPECT_EQ(c.shown(), Names{"Antraciet"}) << "a series change while open does not rearrange";
    reopen();
    EXPECT_EQ(c.shown(), (Names{"Wit", "Antraciet", "Grijs"}));
    EXPECT_EQ(c.swatches[1]->transform().localPosition(), Vec3(5, -200, 0));
}

TEST_F(DoorColourTest, APickRepaintsEveryAffectedMaterialAndAnnouncesNothing) {
    DoorColor* red = c.addSwatch("Rood", Color{1, 0, 0, 1});
    start("Kestrel");
    c.panel->setActive(true);
    EveryChange* hub = c.scene.createObject("EveryChange")->addComponent<EveryChange>();
    hub->heard.clear(); // listening begins by calling each handler once
    red->selectColor();
    EXPECT_EQ(c.colours->activeColor.get(), red);
    EXPECT_EQ(c.paint->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(c.otherPaint->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(c.untouched->color, Color{}) << "not in the list";
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(hub->heard.empty()) << hub->heard.size() << " events, the first " << int(hub->heard.front());
}

// The placement mode is the same before and after the pick, so it cannot show that the mode was
// entered again. The menu can: it is hidden beforehand and comes back only on the way to placing.
TEST_F(DoorColourTest, APickGoesOnToTheSlidingSystemsOrBackToPlacing) {
    for (bool sliding : {true, false}) {
        Engine e;
        ColourScene s;
        s.addSerie("Linden");
        s.manager->initialSerie = "Linden";
        s.load(e);
        e.step();
        s.placement->setModeLSARConfirmed();
        s.opties->open();
        s.lsarMenu->setActive(false);
        s.opties->setSlidingDoorChosen(sliding);
        s.draairichtingPanel->setActive(true);

        s.swatches[1]->selectColor();
        EXPECT_EQ(s.schuifPanel->activeSelf(), sliding) << sliding;
        EXPECT_FALSE(s.draairichtingPanel->activeSelf()) << sliding;
        EXPECT_EQ(s.lsarMenu->activeSelf(), !sliding) << "the current placement mode is entered again: " << sliding;
        EXPECT_EQ(s.placement->mode(), ARMode::LSARConfirmed);
    }
}

TEST_F(DoorColourTest, ASeriesWithoutColourChoicePaintsTheDoorInTheDefaultSwatch) {
    c.list->transform().setParent(&c.colours->transform(), false); // the swatches below the manager
    c.colours->seriesManager = c.manager;
    start("Kestrel");
    c.swatches[2]->selectColor();
    c.manager->activateSerie(withChoice);
    EXPECT_EQ(c.colours->activeColor.get(), c.swatches[2]) << "the series offers the colour";

    // Linden is never given a colour choice, so the picked Grijs at index 2 has to give way to the
    // default at index 1.
    c.manager->activateSerie(withoutChoice);
    EXPECT_EQ(c.colours->activeColor.get(), c.swatches[1]) << "only the default is offered";
    EXPECT_EQ(c.paint->color, c.swatches[1]->color);

    c.manager->activateSerie(withChoice);
    EXPECT_EQ(c.colours->activeColor.get(), c.swatches[1]) << "the white stays until the user picks again";
}

TEST_F(DoorColourTest, TheListHeightCountsShownRectanglesOnly) {
    start("Kestrel");
    for (DoorColor* s : c.swatches) s->gameObject().setActive(false);
    c.fitter->fit();
    EXPECT_EQ(c.listHeight(), 0) << "no shown child";

    // An object without a rectangle is left out of the height. Had its -900 counted, the result
    // would be 550 + 900 = 1450.
    GameObject* plain = c.scene.createObject("Plain", &c.list->transform());
    plain->transform().setLocalPosition(Vec3(0, -900, 0));
    GameObject* above = c.scene.createObject("Boven", &c.list->transform(), rect());
    above->transform().setLocalPosition(Vec3(0, 500, 0)); // 450..550: the origin counts too
    c.fitter->fit();
    EXPECT_EQ(c.listHeight(), 550);
    EXPECT_TRUE(log.contains("W doorsight: [Lijst] fitContent skips 'Plain': it is not a rectangle layout"));

    c.fitter->transform().setParent(nullptr);
    GameObject* plainList = c.scene.createObject("PlainList");
    auto* plainFitter = plainList->addComponent<fitContent>();
    plainFitter->fit();
    EXPECT_TRUE(log.contains("W doorsight: [PlainList] fitContent needs a rectangle layout on 'PlainList'; its height stays"));
}

// One swatch loses three references while the others keep theirs. Wit is not the default, so
// reading the absent manager as no colour choice hides it, even though Kestrel does offer one.
TEST_F(DoorColourTest, MissingReferencesSkipTheirStepsOnly) {
    DoorColor* swatch = c.swatches[0];
    swatch->seriesManager = nullptr;
    swatch->fitContent = nullptr;
    swatch->colorManager = nullptr;
    start("Kestrel");
    c.panel->setActive(true);
    EXPECT_FALSE(swatch->gameObject().activeSelf()) << "read as a series without colour choice";
    EXPECT_TRUE(log.contains("E doorsight: [Wit] DoorColor.seriesManager is not set"));
    EXPECT_TRUE(log.contains("E doorsight: [Wit] DoorColor.fitContent is not set"));

    c.lsarMenu->setActive(false);
    swatch->selectColor();
    EXPECT_TRUE(log.contains("E doorsight: [Wit] DoorColor.colorManager is not set"));
    EXPECT_TRUE(c.lsarMenu->activeSelf()) << "the flow goes on";
}

} // namespace
} // namespace ds
