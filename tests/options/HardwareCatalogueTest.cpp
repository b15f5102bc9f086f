/*
 * Checks the hardware catalogue: registering items, stepping through them, putting one on the
 * door, its mirrored twin, its display name and the rules for what fits the chosen door. A test
 * adds items to an OptionsScene, start() loads it so that the items register, and the test then
 * drives the BeslagManager directly. Results are read in three independent ways, which can
 * disagree on purpose: the items shown, the current item and the number of BeslagChanged events.
 * The compatibility table builds a scene of its own for each case, because the series and the
 * system have to be set before loading.
 */
#include "OptionsScene.h"
#include "catalogue/DisplayNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::OptionsScene;

// Declaration order matters twice: linden and journal are made inside o, so o comes first, and the
// engine outlives the scene loaded into it. The journal exists before loading, so it also hears
// what happens during the start.
class HardwareCatalogueTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    OptionsScene o;
    Serie* linden = o.addSerie("Linden");
    test::OptionJournal* journal = o.scene.createObject("OptionJournal")->addComponent<test::OptionJournal>();

    // Items have to be added before this call, because they register while the scene comes up. A
    // test that has no item named Tamsin30_mat and passes no other name starts without a current
    // item.
    void start(const std::string& initialBeslag = "Tamsin30_mat") {
        o.beslagen->initialBeslag = initialBeslag;
        o.manager->initialSerie = "Linden";
        o.load(engine);
        engine.step();
    }
    // The journal hears other events too, so the hardware changes are counted out of it by name.
    long announced() const { return std::count(journal->heard.begin(), journal->heard.end(), "BeslagChanged"); }
    // Gives a readable word for no item, so that a test can compare text and need not check for
    // null first.
    std::string current() const {
        const Beslag* b = o.beslagen->getCurrentBeslag();
        return b ? b->gameObject().name() : "<none>";
    }
};

// The initial item is registered second of three, so this cannot pass by simply showing the first
// one.
TEST_F(HardwareCatalogueTest, AtStartOnlyTheInitialItemIsShownAndCurrent) {
    Beslag* a = o.addBeslag("Greep_RVS");
    o.addBeslag("Tamsin30_mat");
    o.addBeslag("Knop");
    start();
    EXPECT_EQ(o.shownBeslag(), Names{"Tamsin30_mat"});
    EXPECT_EQ(current(), "Tamsin30_mat");
    EXPECT_EQ(o.beslagen->registeredBeslag().size(), 3u);
    EXPECT_TRUE(a->reported);
    EXPECT_EQ(a->beslagName, "Greep RVS");
    EXPECT_EQ(announced(), 0) << "registering announces nothing";
}

TEST_F(HardwareCatalogueTest, SteppingWrapsAroundAndStartsFromPositionZeroWithoutACurrentItem) {
    for (const char* name : {"A", "B", "C"}) o.addBeslag(name);
    start("none of them");
    EXPECT_EQ(o.shownBeslag(), Names{});
    EXPECT_EQ(current(), "<none>");

    // Without a current item the index is taken as 0 and then moved by one, so the first step
    // lands on B at index 1 and passes over A.
    o.beslagen->nextBeslag();
    EXPECT_EQ(current(), "B") << "position 0 is assumed";
    o.beslagen->nextBeslag();
    // From C at index 2 the next index would be 3, which wraps to 0. The step back from 0 wraps
    // the other way, to 2.
    o.beslagen->nextBeslag();
    EXPECT_EQ(current(), "A") << "from the last to the first";
    o.beslagen->previousBeslag();
    EXPECT_EQ(current(), "C") << "from the first to the last";
    EXPECT_EQ(o.shownBeslag(), Names{"C"});
    EXPECT_EQ(announced(), 4);
}

// With no items there is no count to wrap by, so both steps have to stop before they choose or
// announce anything.
TEST_F(HardwareCatalogueTest, SteppingWithoutItemsDoesNothing) {
    start();
    o.beslagen->nextBeslag();
    o.beslagen->previousBeslag();
    EXPECT_EQ(current(), "<none>");
    EXPECT_EQ(announced(), 0);
}

TEST_F(HardwareCatalogueTest, ActivationShowsOneItemMovesBothAnchorsAndAnnounces) {
    Beslag* a = o.addBeslag("A");
    o.addBeslag("B");
    start("A");
    // Both holders are put somewhere wrong first; otherwise they could match their anchors below
    // without having been moved.
    o.hardware->transform().setPosition(Vec3(9, 9, 9));
    o.schuifHardware->transform().setPosition(Vec3(9, 9, 9));

    o.beslagen->activateBeslag("B");
    EXPECT_EQ(o.shownBeslag(), Names{"B"});
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(o.hardware->transform().position(), o.otherAnchor->transform().position());
    EXPECT_EQ(o.schuifHardware->transform().position(), o.schuifAnchor->transform().position());
    EXPECT_EQ(announced(), 1);

    o.beslagen->activateBeslag(Ref<Beslag>(a));
    EXPECT_EQ(o.shownBeslag(), Names{"A"});
    EXPECT_EQ(current(), "A");

    // Hiding comes apart from finding: the shown items are switched off whether or not the name
    // matches, while the current item is replaced only on a match. Shown and current therefore
    // differ from here on.
    o.beslagen->activateBeslag("Tamsin_unknown");
    EXPECT_EQ(o.shownBeslag(), Names{}) << "a name that matches nothing hides every item";
    EXPECT_EQ(current(), "A") << "and keeps the current one";
    EXPECT_EQ(announced(), 3) << "announced all the same";

    // An item that is not in the registered list is treated like an unknown name, and is announced
    // as well: that makes the fourth event counted below.
    Beslag* loose = o.scene.createObject("Los")->addComponent<Beslag>(); // never registered
    o.beslagen->activateBeslag(Ref<Beslag>(loose));
    EXPECT_EQ(o.shownBeslag(), Names{});
    EXPECT_EQ(current(), "A");

    o.beslagen->activateAllBeslag();
    EXPECT_EQ(o.shownBeslag(), (Names{"A", "B"}));
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(announced(), 4) << "showing all announces nothing";

    o.beslagen->activateDefaultNonSlidingBeslag();
    EXPECT_EQ(o.shownBeslag(), Names{"A"});
}

TEST_F(HardwareCatalogueTest, LookUpsFindByNameAndGiveZeroOrNone) {
    Beslag* a = o.addBeslag("A");
    Beslag* b = o.addBeslag("B");
    start();
    EXPECT_EQ(o.beslagen->getBeslag("B"), b);
    EXPECT_EQ(o.beslagen->getBeslag("b"), nullptr);
    // The index 0 has two meanings: the first item, or no item given. A caller that must tell them
    // apart has to check for null itself.
    EXPECT_EQ(o.beslagen->getBeslagIndex(b), 1);
    EXPECT_EQ(o.beslagen->getBeslagIndex(nullptr), 0);
    EXPECT_EQ(o.beslagen->getBeslagIndex(a), 0);
    EXPECT_EQ(BeslagManager::getInstance(), o.beslagen);
}

TEST_F(HardwareCatalogueTest, TheMirroredTwinTakesTheMirrorPoseThenMovesWithTheItem) {
    Beslag* item = o.addBeslag("Tamsin30_mat");
    item->gameObject().setLayer(7);
    item->transform().setLocalPosition(Vec3(0.25f, 1, 0.5f));
    // The item carries the name start() activates, and activation moves the holder to its anchor.
    // Placing the holder there beforehand makes that move zero, so the twin's expected position
    // can be worked out from the item's local position alone.
    o.hardware->transform().setPosition(o.otherAnchor->transform().position()); // stays put at start
    start();

    ASSERT_TRUE(item->beslagitemMirrored);
    GameObject& twin = *item->beslagitemMirrored;
    EXPECT_NE(&twin, o.twinTemplate) << "the copy replaces the template reference";
    EXPECT_EQ(twin.transform().parent(), &item->transform());
    EXPECT_EQ(twin.layer(), 7);
    // The expected place is the item's local position read in the mirror's space. The twin is laid
    // out there and then hung under the item with its world pose kept, which is why its parent is
    // the item but its position is the mirror's.
    const Vec3 laidOut = o.mirror->transform().transformPoint(Vec3(0.25f, 1, 0.5f));
    EXPECT_EQ(twin.transform().position(), laidOut) << "where the mirror parent put it";
    EXPECT_EQ(twin.transform().lossyScale(), Vec3(-1, 1, 1));
    const MeshRenderer* own = item->getComponent<MeshRenderer>();
    const MeshRenderer* drawn = twin.getComponent<MeshRenderer>();
    EXPECT_EQ(drawn->mesh, own->mesh);
    EXPECT_EQ(drawn->materials, own->materials);

    // No call updates the twin: as a child of the item it follows the item's movement and its
    // visibility.
    item->transform().setPosition(item->transform().position() + Vec3(0, 0, 1));
    EXPECT_EQ(twin.transform().position(), laidOut + Vec3(0, 0, 1));
    o.beslagen->activateBeslag("other");
    EXPECT_FALSE(twin.activeInScene()) << "hidden with its item";
}

// Covers each reason for going without a twin: A has no template, B no mirror parent, and C a
// template that is itself an item. These still register. E has no manager to register with, so it
// stays unreported and is not among the four.
TEST_F(HardwareCatalogueTest, AnItemWhoseTwinCannotBeMadeIsRegisteredWithout) {
    Beslag* noTemplate = o.addBeslag("A");
    noTemplate->beslagitemMirrored = nullptr;
    Beslag* noMirror = o.addBeslag("B");
    noMirror->beslagitemMirrorTransform = nullptr;
    Beslag* twinIsItem = o.addBeslag("C");
    twinIsItem->beslagitemMirrored = &o.addBeslag("D")->gameObject(); // would copy itself without end
    Beslag* unregistered = o.scene.createObject("E")->addComponent<Beslag>();
    start();

    EXPECT_EQ(o.beslagen->registeredBeslag().size(), 4u) << "A, B, C and D";
    EXPECT_TRUE(log.contains("W doorsight: [A] Beslag.beslagitemMirrored is not set; the item is registered without a mirrored twin"));
    EXPECT_TRUE(log.contains("E doorsight: [B] Beslag.beslagitemMirrorTransform is not set"));
    EXPECT_TRUE(log.contains("E doorsight: [C] Beslag.beslagitemMirrored 'D' carries a Beslag; the item is registered without a mirrored twin"));
    EXPECT_TRUE(log.contains("E doorsight: [E] Beslag.beslagManager is not set"));
    // B and C did have a template reference. It has to be cleared as well, or later code would
    // take the template for the item's own twin.
    for (const Beslag* b : {noTemplate, noMirror, twinIsItem}) {
        EXPECT_FALSE(b->beslagitemMirrored) << b->gameObject().name();
        EXPECT_EQ(b->transform().childCount(), 0u) << b->gameObject().name();
        EXPECT_TRUE(b->reported);
    }
    EXPECT_FALSE(unregistered->reported);
}

TEST_F(HardwareCatalogueTest, DisplayNamesWriteOutTheModelLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Tamsin50_zwart", "Tamsin 50 cm zwart"},
        {"Tamsin30_mat_chroom", "Tamsin 30 cm mat chroom"},
        {"Greep_RVS", "Greep RVS"},                // no model word: underscores only
        {"tamsin50", "tamsin50"},                  // case-sensitive
        {"Tamsin30Tamsin50", "Tamsin 30 cmTamsin 50 cm"}, // every occurrence
        {"Tamsin_30", "Tamsin 30"},                // the underscore breaks the word
    };
    // The scene is never loaded here, so the display name has to come from the object's name
    // alone, without registration.
    for (const auto& [name, shown] : cases) {
        Beslag* b = o.addBeslag(name);
        EXPECT_EQ(b->friendlyName(), shown) << name;
    }
    // Underscores are replaced one for one and runs are not merged, so two of them give two
    // spaces.
    EXPECT_EQ(Beslag::removeUnderscores("a_b__c"), "a b  c");
}

// The context a compatibility question is asked in.
struct Context {
    // The values index the names array in the test below, so the order of both must stay the same:
    // Vesper is 0, Other is 2 and stands for Linden, NoSeries is 3 and gives the empty name.
    enum Series { Vesper, Vesper2, Other, NoSeries } series = Other;
    bool slidingChosen = false;
    bool stainlessSystem = false;
};

// The defaults describe a plain handle for a turning door, so a case names only what differs.
// Named initialisers must follow the order of declaration, so reordering the fields breaks the
// table.
struct Item {
    bool sliding = false, rotating = true, vesper = false, vesper2 = false;
    BeslagMateriaal finish = BeslagMateriaal::matChroom;
};

TEST(HardwareCompatibility, TheFirstRuleThatAppliesDecides) {
    using S = Context;
    constexpr auto rvs = BeslagMateriaal::roestVastStaal;
    constexpr auto brons = BeslagMateriaal::brons;
    struct Case {
        const char* what;
        Context context;
        Item item;
        bool compatible;
    };
    // A context is written as series, sliding, stainless, with false for what is left out. Several
    // items carry more than one flag on purpose: one with both Vesper flags is still refused by
    // Vesper, because the Vesper 2 flag ties it to that series.
    const std::vector<Case> cases = {
        {"plain handle, other series", {S::Other}, {}, true},
        {"Vesper needs the Vesper flag", {S::Vesper}, {}, false},
        {"Vesper with the flag", {S::Vesper}, {.vesper = true}, true},
        {"Vesper 2 needs its own flag", {S::Vesper2}, {.vesper = true}, false},
        {"Vesper 2 with its flag", {S::Vesper2}, {.vesper2 = true}, true},
        {"a Vesper 2 item fits no other series", {S::Other}, {.sliding = true, .vesper = true, .vesper2 = true}, false},
        {"nor Vesper", {S::Vesper}, {.vesper = true, .vesper2 = true}, false},
        {"without a current series a plain item fits", {S::NoSeries}, {}, true},
        {"without a current series a Vesper 2 item does not", {S::NoSeries}, {.vesper2 = true}, false},
        {"sliding chosen: a handle does not fit", {S::Other, true}, {}, false},
        {"sliding chosen: a sliding fitting does", {S::Other, true}, {.sliding = true, .rotating = false}, true},
        {"turning: a sliding-only fitting does not", {S::Other, false}, {.sliding = true, .rotating = false}, false},
        {"both opening types, sliding", {S::Other, true}, {.sliding = true, .rotating = true}, true},
        {"both opening types, turning", {S::Other, false}, {.sliding = true, .rotating = true}, true},
        {"stainless system refuses bronze", {S::Other, true, true}, {.sliding = true, .finish = brons}, false},
        {"stainless system takes stainless steel", {S::Other, true, true}, {.sliding = true, .finish = rvs}, true},
        {"stainless system, turning door, bronze", {S::Other, false, true}, {.finish = brons}, false},
    };
    for (const Case& k : cases) {
        Engine engine;
        LogCapture log;
        OptionsScene o;
        Serie* vesper = o.addSerie("Vesper");
        Serie* vesper2 = o.addSerie("Vesper2");
        o.addSerie("Linden");
        o.beslagen->vesperSerie = vesper;
        o.beslagen->vesper2Serie = vesper2;
        const char* names[] = {"Vesper", "Vesper2", "Linden", ""};
        o.manager->initialSerie = names[k.context.series];
        o.systemObjects[2]->getComponent<SchuifSysteem>()->isRVS = k.context.stainlessSystem;
        Beslag* b = o.addBeslag("Item", k.item.finish);
        b->isSlidingDoorCompatible = k.item.sliding;
        b->isRotatingDoorCompatible = k.item.rotating;
        b->isVesperCompatible = k.item.vesper;
        b->isVesper2Compatible = k.item.vesper2;
        o.load(engine);
        engine.step();
        o.systems->tarnSelected();
        // Set after the system is chosen, so that the case's opening type is the one in force when
        // the questions are asked. With false it gives a turning door while the stainless system
        // is still active, which the last case relies on.
        o.opties->setSlidingDoorChosen(k.context.slidingChosen);

        EXPECT_EQ(o.beslagen->isCompatibleWithCurrentSerie(*b), k.compatible) << k.what;
        // The scene holds a single item, so asking whether its finish has a fitting item must give
        // the same answer as asking about the item itself.
        EXPECT_EQ(o.beslagen->containsCompatibleBeslag(k.item.finish), k.compatible) << k.what;
        // Picks a finish the item does not have: stainless steel for a bronze item, bronze for the
        // rest. The answer is then no, even when the item itself fits.
        const auto other = k.item.finish == brons ? rvs : brons;
        EXPECT_FALSE(o.beslagen->containsCompatibleBeslag(other)) << k.what << ": no item of that finish";
    }
}

// Two ways to leave sliding doors that are not the same: setSlidingDoorChosen(false) changes the
// flag and leaves the sliding system active, while setNonSlidingDoor() also ends the system's
// filter. A bronze handle shows the difference, since a stainless system refuses it.
TEST_F(HardwareCatalogueTest, ClearingTheSlidingFlagKeepsTheStainlessFilterUntilTheDoorTurns) {
    o.systemObjects[0]->getComponent<SchuifSysteem>()->isRVS = true;
    Beslag* handle = o.addBeslag("Klink", BeslagMateriaal::brons);
    start();
    o.opties->setSlidingDoorChosen(true);
    o.systems->runeSelected();
    o.opties->setSlidingDoorChosen(false);
    EXPECT_FALSE(o.beslagen->isCompatibleWithCurrentSerie(*handle)) << "the stainless system is still active";
    o.opties->setNonSlidingDoor();
    EXPECT_TRUE(o.beslagen->isCompatibleWithCurrentSerie(*handle));
}

TEST_F(HardwareCatalogueTest, WithoutTheChoosersTheRulesReadNoSeriesAndNoSlidingOption) {
    Beslag* handle = o.addBeslag("Klink");
    Beslag* vesper2Only = o.addBeslag("Vesper2Klink");
    vesper2Only->isVesper2Compatible = true;
    o.beslagen->optieKeuzeMngr = nullptr;
    o.beslagen->_schuifsysteemManager = nullptr;
    start();
    // Loading has already logged errors for the two empty fields. Clearing them leaves only what
    // the queries themselves would log.
    log.clear();
    EXPECT_TRUE(o.beslagen->isCompatibleWithCurrentSerie(*handle));
    EXPECT_FALSE(o.beslagen->isCompatibleWithCurrentSerie(*vesper2Only));
    // a query is asked often and changes nothing: the scene's loading reports the missing fields
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(HardwareCatalogueTest, AMissingPositionerSkipsItsMoveOnly) {
    o.addBeslag("A");
    // Only the holder for turning doors loses its positioner. The sliding one still has to move,
    // and the item is still shown and announced.
    o.beslagen->draaiBeslagPositioner = nullptr;
    start();
    o.beslagen->activateBeslag("A");
    EXPECT_TRUE(log.contains("E doorsight: [BeslagManager] BeslagManager.draaiBeslagPositioner is not set"));
    EXPECT_EQ(o.schuifHardware->transform().position(), o.schuifAnchor->transform().position());
    EXPECT_EQ(o.shownBeslag(), Names{"A"});
    EXPECT_EQ(announced(), 1);
}

// An item the door can no longer take gives way: to the series' own item when that fits, else to
// the first registered one that does; an item that still fits, or no item at all, stays.
TEST_F(HardwareCatalogueTest, AnItemThatNoLongerFitsGivesWayOnASeriesOrOpeningChange) {
    Serie* vesper2 = o.addSerie("Vesper2");
    o.beslagen->vesper2Serie = vesper2;
    Beslag* handle = o.addBeslag("Klink");
    Beslag* own = o.addBeslag("Klink_V2");
    own->isVesper2Compatible = true;
    Beslag* rail = o.addBeslag("Rail");
    rail->isSlidingDoorCompatible = true;
    rail->isRotatingDoorCompatible = false;
    start("Klink");

    // A series change makes the manager replace the item by itself. After a change of opening
    // type, further down, the test calls replaceIncompatibleBeslag() itself.
    o.manager->activateSerie(vesper2); // no defaultBeslag: the first item that fits
    EXPECT_EQ(current(), "Klink_V2");
    EXPECT_EQ(o.shownBeslag(), Names{"Klink_V2"});
    o.manager->activateSerie(linden);
    EXPECT_EQ(current(), "Klink") << "the first fitting item, Klink_V2 fits Vesper 2 only";

    // The series' own item is tried first but still has to fit. The handle does not slide, so the
    // search goes through Klink, Klink_V2 and Rail in that order and ends at Rail.
    linden->defaultBeslag = handle;
    o.opties->setSlidingDoorChosen(true);
    o.beslagen->replaceIncompatibleBeslag();
    EXPECT_EQ(current(), "Rail") << "the series' own handle does not slide";
    o.opties->setNonSlidingDoor();
    o.beslagen->replaceIncompatibleBeslag();
    EXPECT_EQ(current(), "Klink") << "back to turning: the series' own handle";

    o.beslagen->activateBeslag(handle);
    const long before = announced();
    o.manager->activateSerie(linden);
    EXPECT_EQ(current(), "Klink");
    EXPECT_EQ(announced(), before) << "an item that fits is left alone";
}

// Klink would fit, so an empty door stays empty by rule and not for want of a candidate.
TEST_F(HardwareCatalogueTest, WithoutACurrentItemNothingIsPutOnTheDoor) {
    o.addBeslag("Klink");
    start("none of them");
    o.beslagen->replaceIncompatibleBeslag();
    EXPECT_EQ(current(), "<none>");
    EXPECT_EQ(o.shownBeslag(), Names{});
}

} // namespace
} // namespace ds
