/*
 * Exercises the series registry together with its series and doors: registration, start-up,
 * stepping, activation, sorting, door tiles and the hardware position. A typical test adds series
 * and doors to the scene, names the initial series, then calls c.load(), which registers them, and
 * engine.step(), which runs start-up. It then activates or steps and compares the current series
 * and door, the active flags, the tiles and the journal. The journal accumulates events, so
 * heard() is called to empty it before the action under test.
 */
#include "CatalogueScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace ds {
namespace {

using Names = std::vector<std::string>;
using test::CatalogueScene;

class SeriesManagerTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    CatalogueScene c;

    // Compares the names of the series objects whose own flag is on, in registration order, and
    // returns the current series. The two are separate on purpose: after an unknown name no series
    // is shown, yet one is still current.
    Serie* active(const Names& expected) {
        Names got;
        for (const auto& s : c.manager->registeredSeries())
            if (s->gameObject().activeSelf()) got.push_back(s->gameObject().name());
        EXPECT_EQ(got, expected);
        return c.manager->getCurrentSerie();
    }
    // Hands over the recorded events and leaves the journal empty. A call whose result is dropped
    // is a reset, so that the next comparison sees only later events.
    Names heard() { return std::exchange(c.journal->heard, {}); }

    // Series A (doors A1, A2) and B (door B1), loaded and started with A current.
    struct TwoSeries {
        // Tests unpack this struct with structured bindings, which go by position. Reordering the
        // fields would silently swap the pointers under the names a, b, a1, a2 and b1.
        Serie *a, *b;
        Product *a1, *a2, *b1;
    };
    TwoSeries startTwoSeries() {
        TwoSeries t;
        t.a = c.addSerie("A");
        t.b = c.addSerie("B");
        t.a1 = c.addDoor(t.a, "A1");
        t.a2 = c.addDoor(t.a, "A2");
        t.b1 = c.addDoor(t.b, "B1");
        c.manager->initialSerie = "A";
        c.load(engine);
        engine.step();
        return t;
    }
};

TEST_F(SeriesManagerTest, SeriesAndDoorsRegisterWhenCreatedAndHangBelowTheirOwner) {
    Serie* b = c.addSerie("B");
    Serie* a = c.addSerie("A", "Alpha");
    b->transform().setPosition(Vec3(4, 5, 6));
    Product* door = c.addDoor(a, "Door");
    GameObject* elsewhere = c.scene.createObject("Elsewhere");
    elsewhere->transform().setPosition(Vec3(10, 0, 0));
    // With false the door keeps its local position and so lands at (10, 0, 0) with its new parent.
    // Registration at load then has to move it below series A without changing that world
    // position.
    door->transform().setParent(&elsewhere->transform(), false);
    // Created without addSerie and addDoor, these two are given no owner. They must log an error,
    // stay out of the registry and remain without a parent.
    Serie* orphan = c.scene.createObject("Orphan")->addComponent<Serie>();
    Product* lost = c.scene.createObject("Lost")->addComponent<Product>();
    c.manager->initialSerie = "A";
    c.load(engine);

    const auto& series = c.manager->registeredSeries();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].get(), b) << "registration order, not name order";
    EXPECT_EQ(series[1].get(), a);
    EXPECT_EQ(b->transform().parent(), &c.registryObject->transform());
    EXPECT_EQ(b->transform().position(), Vec3(4, 5, 6)) << "world position kept";
    EXPECT_EQ(door->transform().parent(), &a->transform());
    EXPECT_EQ(door->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(test::names(a->products), Names{"Door"});
    EXPECT_EQ(b->seriesName, "B") << "an empty seriesName takes the object name";
    EXPECT_EQ(a->seriesName, "Alpha");

    EXPECT_TRUE(log.contains("E doorsight: [Orphan] There is a serie with no seriesManager defined!"));
    EXPECT_TRUE(log.contains("E doorsight: [Lost] There is a product with no series defined!"));
    EXPECT_EQ(orphan->transform().parent(), nullptr);
    EXPECT_EQ(lost->transform().parent(), nullptr);
}

TEST_F(SeriesManagerTest, StartUpShowsTheInitialSerieAndTheSeriesChoice) {
    Serie* a = c.addSerie("A");
    Serie* b = c.addSerie("B", "A"); // seriesName does not count at start-up
    Product* door = c.addDoor(a, "Door");
    c.manager->initialSerie = "A";
    c.load(engine);
    // Each panel is put in the opposite of its expected state after the load, so the checks below
    // prove that the first step switches it.
    c.kiesDeur->setActive(true);
    c.infoPanel->setActive(true);
    c.kiesSerie->setActive(false);
    engine.step();

    EXPECT_EQ(active({"A"}), a);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(a->getCurentProduct(), door) << "the door that stands is the current one";
    EXPECT_EQ(c.manager->getCurrentProduct(), door) << "and the registry's current door";
    EXPECT_EQ(heard(), (Names{"SerieChanged", "ProductChanged"}));
    EXPECT_TRUE(c.kiesSerie->activeSelf());
    EXPECT_FALSE(c.kiesDeur->activeSelf());
    EXPECT_FALSE(c.infoPanel->activeSelf());
    EXPECT_EQ(c.tileNames(), Names{"Door"});
}

TEST_F(SeriesManagerTest, StartUpWithAnUnknownInitialSerieShowsTheFirstSerie) {
    Serie* a = c.addSerie("A");
    Serie* b = c.addSerie("B");
    c.addDoor(a, "Door");
    c.addDoor(b, "Other door");
    // Names no series at all, which must not leave the scene without a current one: the first
    // registered series takes over and the same two events are heard as in a normal start.
    c.manager->initialSerie = "Missing";
    c.load(engine);
    c.kiesDeur->setActive(true);
    c.kiesSerie->setActive(false);
    engine.step();

    EXPECT_TRUE(log.contains("E doorsight: [SeriesManager] initialSerie 'Missing' is not a registered serie; starting "
                             "with 'A'"));
    EXPECT_EQ(active({"A"}), a) << "one series' door stands, not every series' first";
    EXPECT_EQ(c.manager->getCurrentSerie(), a);
    EXPECT_EQ(c.tileNames(), Names{"Door"});
    EXPECT_EQ(heard(), (Names{"SerieChanged", "ProductChanged"}));
    EXPECT_TRUE(c.kiesSerie->activeSelf());
    EXPECT_FALSE(c.kiesDeur->activeSelf());
    EXPECT_FALSE(c.infoPanel->activeSelf());
}

TEST_F(SeriesManagerTest, SteppingThroughSeriesWrapsInRegistrationOrder) {
    // B is registered before A, so the positions are B = 0 and A = 1, the reverse of name order.
    // From A, nextSerie goes past the end to B; from the unregistered series, position 0 plus one
    // gives A.
    Serie* b = c.addSerie("B");
    Serie* a = c.addSerie("A");
    Serie* unregistered = c.scene.createObject("U")->addComponent<Serie>();
    c.manager->initialSerie = "A";
    c.load(engine);
    engine.step();

    struct Case {
        Serie* from;
        std::function<void(SeriesManager&)> step;
        Serie* to;
    };
    const std::vector<Case> cases = {
        {a, &SeriesManager::nextSerie, b},            // A is last: wraps to the first
        {b, &SeriesManager::nextSerie, a},
        {b, &SeriesManager::previousSerie, a},        // before the first is the last
        {a, &SeriesManager::previousSerie, b},
        {unregistered, &SeriesManager::nextSerie, a}, // not registered: counts from position 0
    };
    for (const Case& k : cases) {
        c.manager->activateSerie(k.from);
        // Drops the events of the activation above, which would otherwise be counted with those of
        // the step.
        heard();
        k.step(*c.manager);
        EXPECT_EQ(c.manager->getCurrentSerie(), k.to) << k.from->gameObject().name();
        EXPECT_TRUE(k.to->gameObject().activeSelf());
        EXPECT_EQ(heard(), (Names{"SerieChanged", "ProductChanged"}));
    }
}

TEST_F(SeriesManagerTest, SteppingWithNothingToStepToDoesNothing) {
    Serie* empty = c.addSerie("Empty");
    c.load(engine); // no initial series
    log.clear();
    // No current series counts as position 0, and with a single series the one after it wraps back
    // to position 0, so Empty becomes current.
    c.manager->nextSerie(); // current is none, but there is one series
    EXPECT_EQ(c.manager->getCurrentSerie(), empty);

    heard();
    c.manager->nextDoor();
    c.manager->previousDoor();
    EXPECT_TRUE(heard().empty()) << "a series without doors has no door to step to";
    EXPECT_EQ(empty->getCurentProduct(), nullptr);

    // An engine and scene of their own are needed for a registry with no series, because the
    // fixture's scene already has one.
    Engine other;
    CatalogueScene none;
    none.load(other);
    other.step();
    none.manager->nextSerie();
    none.manager->previousSerie();
    none.manager->nextDoor();
    EXPECT_EQ(none.manager->getCurrentSerie(), nullptr);
    EXPECT_TRUE(none.journal->heard.empty());
}

TEST_F(SeriesManagerTest, ActivatingBySeriesName) {
    Serie* a = c.addSerie("A", "Alpha");
    Serie* b = c.addSerie("B");
    c.load(engine);
    engine.step();

    // activateSerie with a string looks for seriesName, while getSerie and initialSerie look for
    // the object name. "Alpha" and "A" are the same series here, which makes a mix-up of the two
    // visible.
    c.manager->activateSerie(std::string("Alpha"));
    EXPECT_EQ(active({"A"}), a);
    c.manager->activateSerie(std::string("A"));
    EXPECT_EQ(active({}), a) << "the object name is not the seriesName: every series hidden, current kept";
    c.manager->activateSerie(std::string("B"));
    EXPECT_EQ(active({"B"}), b);
    EXPECT_EQ(c.manager->getSerie("A"), a) << "getSerie matches object names";
    EXPECT_EQ(c.manager->getSerie("Alpha"), nullptr);
    EXPECT_EQ(c.manager->getSerie("b"), nullptr);
}

TEST_F(SeriesManagerTest, ActivatingTheCurrentOrAnUnknownSerieRebuildsTheCurrentTiles) {
    struct Case {
        std::string name;
        Names shown; // series objects left active
    };
    const std::vector<Case> cases = {
        {"A", {"A"}}, // the current series again
        {"Nope", {}}, // no such series: every series hidden, the current one kept
    };
    Serie* a = c.addSerie("A");
    c.addSerie("B");
    // "Door 2" is added first and made current later, although it sorts last. A rebuild that fell
    // back to the first door, or listed tiles in the order added, would be caught.
    Product* second = c.addDoor(a, "Door 2");
    c.addDoor(a, "Door 1");
    c.manager->initialSerie = "A";
    c.load(engine);
    engine.step();
    a->activateProduct(second);
    for (const Case& k : cases) {
        heard();
        // The old tiles are kept by pointer to check that they are marked for destruction. Their
        // objects live until the end of the frame, which is why the child count is read after
        // engine.step().
        const std::vector<DoorItemChoice*> before = c.tiles();
        c.manager->activateSerie(k.name);
        EXPECT_EQ(active(k.shown), a) << k.name;
        EXPECT_EQ(a->getCurentProduct(), second) << k.name;
        EXPECT_EQ(heard(), (Names{"SerieChanged", "ProductChanged"})) << k.name;
        for (DoorItemChoice* t : before) EXPECT_TRUE(t->gameObject().isDestroyPending()) << k.name;
        EXPECT_EQ(c.tileNames(), (Names{"Door 1", "Door 2"})) << k.name;
        engine.step();
        EXPECT_EQ(c.container->transform().childCount(), 2u) << k.name << ": the old tiles are gone after the frame";
    }
}

TEST_F(SeriesManagerTest, DoorsKeepTheirFlagsAcrossSeriesSwitches) {
    auto [a, b, a1, a2, b1] = startTwoSeries();

    // a2 is chosen because it is not the first door, so finding it again after B and back shows
    // that A remembered it. While B is shown, a2 is out of the scene through its hidden series and
    // not through a flag of its own.
    a->activateProduct(a2);
    c.manager->activateSerie(b);
    EXPECT_EQ(c.manager->getCurrentProduct(), b->getCurentProduct()) << "the current series' door";
    EXPECT_NE(c.manager->getCurrentProduct(), nullptr);
    EXPECT_FALSE(a2->gameObject().activeInScene()) << "hidden with its series";
    EXPECT_TRUE(a2->gameObject().activeSelf()) << "its own flag untouched";
    EXPECT_FALSE(a1->gameObject().activeSelf());
    EXPECT_TRUE(b1->gameObject().activeInScene());
    c.manager->activateSerie(a);
    EXPECT_EQ(a->getCurentProduct(), a2);
    EXPECT_TRUE(a2->gameObject().activeInScene());
    EXPECT_FALSE(a1->gameObject().activeSelf());
}

TEST_F(SeriesManagerTest, DoorsAreListedInTheCulturesNameOrder) {
    Serie* s = c.addSerie("S");
    for (const char* name : {"Zwaluw", "\u00c9ik", "beuk", "as", "Berk", "eiken"}) c.addDoor(s, name);
    c.manager->initialSerie = "S";
    c.load(engine);
    engine.step();
    // byte order would put the capitals first and the accented name last
    const Names expected = {"as", "Berk", "beuk", "\u00c9ik", "eiken", "Zwaluw"};
    EXPECT_EQ(test::names(s->products), expected);
    EXPECT_EQ(c.tileNames(), expected);

    // Sorting again from the reverse order shows that the result depends on the names and not on
    // the order in which the doors were added.
    std::reverse(s->products.begin(), s->products.end());
    s->sortProducts();
    EXPECT_EQ(test::names(s->products), expected);
}

TEST_F(SeriesManagerTest, ARenamedDoorIsSortedAndShownUnderItsNewName) {
    Serie* s = c.addSerie("S");
    Product* door = c.addDoor(s, "Aap_VTP1");
    c.addDoor(s, "Berk");
    c.manager->initialSerie = "S";
    c.load(engine);
    engine.step();
    // Asking for the friendly name before the rename makes sure there is an earlier result that
    // could wrongly be returned afterwards. The new name also moves the door from first to last,
    // so a stale sort order would show in the tiles.
    EXPECT_EQ(door->friendlyName(), "Aap VTP 1");
    // names are sorted and shown from what was worked out before: a new name must be worked out anew
    door->gameObject().setName("Zwaluw_VTP2");
    c.manager->activateSerie("S");
    engine.step();
    EXPECT_EQ(c.tileNames(), (Names{"Berk", "Zwaluw_VTP2"}));
    EXPECT_EQ(door->friendlyName(), "Zwaluw VTP 2");
}

TEST_F(SeriesManagerTest, SteppingThroughDoors) {
    struct Case {
        Names doors;
        std::string current; // empty: none
        std::function<void(Serie&)> step;
        std::string chosen;
    };
    // From no current door, position 0, the next is position 1, "B", and the previous wraps to
    // position 2, "C". With one door both directions come back to it, and the event is still sent.
    const std::vector<Case> cases = {
        {{"A", "B", "C"}, "", &Serie::nextDoor, "B"}, // no current door counts as position 0
        {{"A", "B", "C"}, "", &Serie::previousDoor, "C"},
        {{"A", "B", "C"}, "C", &Serie::nextDoor, "A"},
        {{"A", "B", "C"}, "B", &Serie::previousDoor, "A"},
        {{"Only"}, "Only", &Serie::nextDoor, "Only"},
        {{"Only"}, "Only", &Serie::previousDoor, "Only"},
    };
    for (const Case& k : cases) {
        // Each case builds its own engine and scene, so the doors and the current door of one case
        // cannot reach the next.
        Engine e;
        CatalogueScene scene;
        Serie* s = scene.addSerie("S");
        for (const auto& d : k.doors) scene.addDoor(s, d);
        scene.manager->initialSerie = "S";
        scene.load(e);
        e.step();
        // No door has an empty name, so for a case without a current door nothing is activated
        // here and the step begins from the state after start-up.
        for (const auto& d : s->products)
            if (d->gameObject().name() == k.current) s->activateProduct(d);
        scene.journal->heard.clear();

        k.step(*s);
        ASSERT_NE(s->getCurentProduct(), nullptr);
        EXPECT_EQ(s->getCurentProduct()->gameObject().name(), k.chosen) << "from '" << k.current << "'";
        for (const auto& d : s->products) EXPECT_EQ(d->gameObject().activeSelf(), d == s->getCurentProduct());
        EXPECT_EQ(scene.journal->heard, Names{"ProductChanged"});
    }
}

TEST_F(SeriesManagerTest, ActivatingADoorOfAnotherSeriesHidesEveryDoorAndKeepsTheCurrent) {
    auto [a, b, a1, a2, b1] = startTwoSeries();
    a->activateProduct(a1);
    heard();

    // b1 is not in A's list, so the walk hides A's doors and finds none to show. The current door
    // stays a1 although it is no longer visible.
    a->activateProduct(b1);
    EXPECT_EQ(a->getCurentProduct(), a1);
    EXPECT_FALSE(a1->gameObject().activeSelf());
    EXPECT_FALSE(a2->gameObject().activeSelf());
    EXPECT_EQ(heard(), Names{"ProductChanged"});
    // An index of 0 is the answer for a door that is not in the series as well as for its first
    // door, so callers cannot take 0 as proof that the door was found.
    EXPECT_EQ(a->getProductIndex(b1), 0);
    EXPECT_EQ(a->getProductIndex(a2), 1);
}

TEST_F(SeriesManagerTest, ADoorFirstShownByActivationRegistersWithoutDisturbingTheWalk) {
    Serie* s = c.addSerie("S");
    c.addDoor(s, "Shown");
    Product* hidden = c.addDoor(s, "Hidden");
    // Hidden before the load, the door has not registered when activateProduct turns it on.
    // Registration then happens in the middle of that call, and must leave the list being walked
    // usable and the door below its series.
    hidden->gameObject().setActive(false);
    s->products.push_back(hidden); // listed by the scene data, registers only when first active
    c.manager->initialSerie = "S";
    c.load(engine);
    engine.step();

    s->activateProduct(hidden);
    EXPECT_EQ(s->getCurentProduct(), hidden);
    EXPECT_TRUE(hidden->gameObject().activeInScene());
    EXPECT_EQ(hidden->transform().parent(), &s->transform());
}

TEST_F(SeriesManagerTest, ReportsTheNumberOfDoors) {
    Serie* s = c.addSerie("S");
    for (const char* name : {"1", "2", "3"}) c.addDoor(s, name);
    c.load(engine);
    // lines() is compared as a whole below, so anything logged during the load has to be cleared
    // first.
    log.clear();
    s->reportNumberOfProducts();
    EXPECT_EQ(log.lines(), Names{"I doorsight: 3"});
}

TEST_F(SeriesManagerTest, TheHardwareMovesToTheAnchorOfTheCurrentSerie) {
    Serie* vesper = c.addSerie("Vesper");
    Serie* ultra = c.addSerie("Vesper Ultra");
    Serie* other = c.addSerie("Other");
    c.positioner->vesperSerie = vesper;
    c.positioner->vesperUltraSerie = ultra;
    // Turned before the load so that the last check can tell a move of the position alone from a
    // copy of the anchor's whole transform.
    c.hardware->transform().setRotation(euler(Vec3(0, 90, 0)));
    c.load(engine);
    engine.step();

    struct Case {
        Serie* serie;
        float x;
    };
    // The anchors stand at x = 1, 2 and 3 for other series, Vesper and Vesper Ultra. Returning to
    // Vesper at the end shows that the hardware also moves back.
    for (const Case& k : std::vector<Case>{{vesper, 2}, {ultra, 3}, {other, 1}, {vesper, 2}}) {
        c.manager->activateSerie(k.serie);
        EXPECT_EQ(c.hardware->transform().position(), Vec3(k.x, 0, 0)) << k.serie->gameObject().name();
    }
    // These direct calls are made while Vesper is current, so moving to x = 1 shows that they do
    // not consult the registry.
    c.positioner->setBeslagPositionOther();
    EXPECT_EQ(c.hardware->transform().position(), Vec3(1, 0, 0)) << "whatever the series";
    c.positioner->setBeslagPositionVesper();
    EXPECT_EQ(c.hardware->transform().position(), Vec3(2, 0, 0));
    const Vec3 turned = eulerAngles(c.hardware->transform().rotation());
    // Going from angles to a rotation and back rounds, hence a tolerance where the positions are
    // compared exactly.
    EXPECT_NEAR(turned.y, 90, 1e-3) << "rotation untouched";
}

} // namespace
} // namespace ds
