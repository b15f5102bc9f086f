/*
 * Checks how door sizes are written, stepped through and remembered. The first test calls the free
 * functions directly; the others use a fixture with one series, two doors of different size and a
 * label. They activate a door, change the size through DoorSizeChoice and read it back, running an
 * engine step first where the label's text is checked.
 */
#include "catalogue/CatalogueScene.h"
#include "catalogue/DoorSize.h"
#include "catalogue/DoorSizeChoice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(DoorSizeTest, CentimetresAreWrittenAsTheCustomerReadsThem) {
    ScopedApplication app{{}};
    // Sizes are held in millimetres and written in centimetres: 2115 becomes 211,5 and 2300
    // becomes 230.
    const struct {
        DoorSize size;
        const char* text;
    } cases[] = {
        {{830, 2115}, "83 \u00d7 211,5 cm"},  // a decimal comma for the half centimetre
        {{730, 2015}, "73 \u00d7 201,5 cm"},
        {{930, 2300}, "93 \u00d7 230 cm"},    // whole centimetres without a decimal
        {{1200, 2600}, "120 \u00d7 260 cm"},
    };
    for (const auto& c : cases) EXPECT_EQ(doorSizeText(c.size), c.text) << c.size.width << " x " << c.size.height;
    // Width and height must both be on the list. 800 fails by its width, since 780 with the same
    // height is accepted by setSize further down.
    EXPECT_TRUE(isCommonDoorSize({780, 2315}));
    EXPECT_FALSE(isCommonDoorSize({800, 2115}));
    EXPECT_FALSE(isCommonDoorSize({830, 2100}));
}

// Members are built in declaration order before the constructor body runs: linden needs the scene
// `c`, so it stays below it. On destruction the scene goes before the engine and the application.
class DoorSizeChoiceTest : public ::testing::Test {
protected:
    DoorSizeChoiceTest() {
        wide = c.addDoor(linden, "Breed");
        wide->width = 930;
        wide->height = 2315;
        narrow = c.addDoor(linden, "Smal");
        narrow->width = 730;
        narrow->height = 2015;
        sizes = c.scene.createObject("Maten")->addComponent<DoorSizeChoice>();
        sizes->seriesManager = c.manager;
        label = c.scene.createObject("Maat", &c.canvas->transform(), test::rect())->addComponent<Label>();
        sizes->sizeLabel = label;
        // The doors, the references and the initial series are all in place before load, and one
        // step then runs the start-up.
        c.manager->initialSerie = "Linden";
        c.load(engine);
        engine.step();
    }
    ScopedApplication app{{}};
    Engine engine;
    test::CatalogueScene c;
    Serie* linden = c.addSerie("Linden");
    Product* wide = nullptr;
    Product* narrow = nullptr;
    DoorSizeChoice* sizes = nullptr;
    Label* label = nullptr;
};

// The steps show the ends of both lists. Width 930 is the last, so the next is 730. Height 2315 is
// followed by 2015; from there one step back wraps to 2315 and a second reaches 2115.
TEST_F(DoorSizeChoiceTest, StepsWrapAroundAndStayWithTheirDoor) {
    linden->activateProduct(wide);
    EXPECT_EQ(sizes->currentSize(), (DoorSize{930, 2315})) << "the catalogue's size at first";
    sizes->nextWidth();
    EXPECT_EQ(sizes->currentSize().width, 730) << "past the widest: the narrowest";
    sizes->nextHeight();
    EXPECT_EQ(sizes->currentSize().height, 2015);
    sizes->previousHeight();
    sizes->previousHeight();
    EXPECT_EQ(sizes->currentSize(), (DoorSize{730, 2115}));
    // The label is checked after a step, while currentSize() is read straight after each change.
    engine.step();
    EXPECT_EQ(label->text, "73 \u00d7 211,5 cm");

    linden->activateProduct(narrow);
    EXPECT_EQ(sizes->currentSize(), (DoorSize{730, 2015})) << "another door has its own size";
    sizes->previousWidth();
    EXPECT_EQ(sizes->currentSize().width, 930) << "before the narrowest: the widest";
    engine.step();
    EXPECT_EQ(label->text, "93 \u00d7 201,5 cm");

    linden->activateProduct(wide);
    EXPECT_EQ(sizes->currentSize(), (DoorSize{730, 2115})) << "the choice is kept per door";
    // sizeOf reads a door that is not the active one, so narrow keeps 930 by 2015 while wide is
    // showing.
    EXPECT_EQ(sizes->sizeOf(*narrow), (DoorSize{930, 2015}));
    sizes->resetSize();
    EXPECT_EQ(sizes->currentSize(), (DoorSize{930, 2315}));
    EXPECT_EQ(wide->width, 930) << "the catalogue is never changed";
}

// 1000 is not a listed width, so stepping counts from the first entry, 730, and the next one is
// 780.
TEST_F(DoorSizeChoiceTest, ASizeOffTheListStepsFromTheFirst) {
    wide->width = 1000;
    linden->activateProduct(wide);
    sizes->nextWidth();
    EXPECT_EQ(sizes->currentSize().width, 780);
}

TEST_F(DoorSizeChoiceTest, ASizeSetDirectlyIsACommonOneOrTheDoorsOwn) {
    // Capturing starts after the fixture's own set-up, so the count of one below belongs to the
    // calls in this test.
    LogCapture log;
    linden->activateProduct(wide);
    sizes->setSize({780, 2115});
    EXPECT_EQ(sizes->currentSize(), (DoorSize{780, 2115}));
    sizes->setSize({800, 2115}); // no door is made so
    EXPECT_EQ(sizes->currentSize(), (DoorSize{780, 2115})) << "a size off the list is refused";
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    // The door's own size is accepted as well, which brings the choice back to 930 by 2315.
    sizes->setSize(wide->size());
    EXPECT_EQ(sizes->currentSize(), (DoorSize{930, 2315}));
    linden->activateProduct(narrow);
    EXPECT_EQ(sizes->currentSize(), (DoorSize{730, 2015})) << "the other door kept its own";
}

} // namespace
} // namespace ds
