/*
 * Runs ARManager through its modes (placing, confirmed, marker, none and the configurator) and
 * checks what each leaves behind: which objects are on, the door's parent, pose and layer, the
 * selection and the log. PlacementScene supplies the manager, the door and a fake device. The
 * tests set the device's fusionProvider before a mode call, because placing reads it anew each
 * time to choose between ground plane and fallback. The usual order is one engine step to start
 * up, then the mode call, then reading the scene. Tables that depend on start-up state build a
 * fresh scene for each case; the others run all their cases through the fixture's one manager.
 */
#include "PlacementScene.h"
#include "placement/DropHandler.h"
#include "placement/ObjectSelectHandler.h"
#include "platform/ar/ArTracking.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace ds {
namespace {

using Lines = std::vector<std::string>;
using test::PlacementScene;

// Compares each component on its own with an absolute tolerance of 0.0001. The checks are
// non-fatal, so a wrong x still lets y, z and the rest of the test report.
void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Checks local values, so it holds wherever the parent stands. A caller that cares about the world
// position has to check that separately.
void expectLocalPoseReset(const Transform& t, const std::string& what) {
    expectNear(t.localPosition(), Vec3(0), what + " position");
    expectNear(t.localScale(), Vec3(1), what + " scale");
    // A unit quaternion and its negative are the same rotation, so no rotation can read as w = 1
    // or w = -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(t.localRotation().w), 1, 1e-5f) << what << " rotation";
}

class ARManagerTest : public ::testing::Test {
protected:
    PlacementScene p;
    // Declared after the scene, so it is constructed after it and destroyed before it.
    LogCapture log;

    // The provider is set before the first step so that start-up already sees it. The log is
    // cleared last, which leaves later checks with only the lines of the operation under test.
    void start(FusionProvider provider = FusionProvider::VisionOnly) {
        p.device->fusionProvider = provider;
        p.engine.step();
        log.clear();
    }
    // Keeps the entries in the order they were logged, so comparing with a list checks sequence as
    // well as wording. Other levels are left out and have to be counted separately.
    Lines infoLines() const {
        Lines out;
        for (const auto& e : log.entries())
            if (e.level == LogLevel::Info) out.push_back(e.line());
        return out;
    }
};

TEST_F(ARManagerTest, StartUpStartsTrackingAndAsksForThePositionalTracker) {
    // Start-up happens once in a scene, so both values of deviceTracker need a scene of their own.
    // At this point the flag follows the device tracker, not the fusion provider.
    for (bool tracker : {true, false}) {
        PlacementScene s;
        s.device->deviceTracker = tracker;
        s.engine.step();
        EXPECT_TRUE(ArTracking::current().isInitialized());
        EXPECT_EQ(s.manager->trackerGroundSupport, tracker);
        EXPECT_FALSE(s.manager->arCoreSupport);
        EXPECT_EQ(s.manager->mode(), ARMode::LSARPlacing) << "recorded at creation, nothing applied";
    }
}

TEST_F(ARManagerTest, PlacingDecidesGroundSupportFromTheFusionProvider) {
    struct Case {
        FusionProvider provider;
        Lines lines;
        ARMode mode;
    };
    // The two sensor fusion providers give ground support and end in ARMarker without the "Placing
    // is called" line. The other two take the fallback, which logs that line and stays in
    // LSARPlacing.
    const std::vector<Case> cases = {
        {FusionProvider::PlatformSensorFusion,
         {"I doorsight: TRACKER PROVIDER: PLATFORM_SENSOR_FUSION", "I doorsight: trackerGroundSupport: True"},
         ARMode::ARMarker},
        {FusionProvider::TrackerSensorFusion,
         {"I doorsight: TRACKER PROVIDER: TRACKER_SENSOR_FUSION", "I doorsight: trackerGroundSupport: True"},
         ARMode::ARMarker},
        {FusionProvider::VisionOnly,
         {"I doorsight: TRACKER PROVIDER: VISION_ONLY", "I doorsight: trackerGroundSupport: False",
          "I doorsight: Placing is called"},
         ARMode::LSARPlacing},
        {FusionProvider::InvalidOperation,
         {"I doorsight: TRACKER PROVIDER: INVALID_OPERATION", "I doorsight: trackerGroundSupport: False",
          "I doorsight: Placing is called"},
         ARMode::LSARPlacing},
    };
    // All cases run through one manager, so the decision must be made afresh on each call: the
    // third case has to bring trackerGroundSupport back to false after the second left it true.
    start();
    for (const Case& k : cases) {
        p.device->fusionProvider = k.provider;
        log.clear();
        p.manager->setModeLSARPlacing();
        EXPECT_EQ(infoLines(), k.lines);
        // In this table ARMarker appears exactly where ground support is expected, so the mode
        // doubles as the expected flag. A new case that breaks this pairing needs a field of its
        // own.
        EXPECT_EQ(p.manager->trackerGroundSupport, k.mode == ARMode::ARMarker);
        EXPECT_EQ(p.manager->mode(), k.mode);
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
    }
}

TEST_F(ARManagerTest, ATrackerAtStartUpDoesNotOverruleAVisionOnlyProvider) {
    // Has to be set before start(), because start-up is where the device tracker is turned into
    // trackerGroundSupport.
    p.device->deviceTracker = true;
    start(FusionProvider::VisionOnly);
    // The flag must be true here, or finding it false after placing would prove nothing.
    ASSERT_TRUE(p.manager->trackerGroundSupport);
    p.manager->setModeLSARPlacing();
    EXPECT_FALSE(p.manager->trackerGroundSupport);
    EXPECT_EQ(p.manager->mode(), ARMode::LSARPlacing);
    EXPECT_EQ(p.door->transform().parent(), &p.placingSpot->transform());
}

TEST_F(ARManagerTest, EachModeSwitchesItsObjects) {
    struct Case {
        std::string mode;
        FusionProvider provider;
        std::function<void(ARManager&)> op;
        // Read the two lists together. A name in both is switched on, a name in neither is
        // switched off, and a name only in fromOn is left as it was. For "confirmed" that means
        // Door, LSARMenu and ButtonBar go on, ARMenu goes off, and Bevestig is not touched.
        std::string fromOn;  // what is on after the switch from everything on
        std::string fromOff; // and from everything off
        ARMode entered;
    };
    // Placing on a ground plane and the marker mode both enter ARMarker but are not the same
    // switch. Placing also turns on GroundPlaneStage and animator and turns off LSAR, DragCollider
    // and groundplane, while the marker mode leaves those five alone.
    const std::vector<Case> cases = {
        {"placing, fallback", FusionProvider::VisionOnly, &ARManager::setModeLSARPlacing,
         "Door LSARMenu ButtonBar Bevestig LSAR DragCollider GroundPlaneStage groundplane",
         "Door LSARMenu ButtonBar Bevestig LSAR DragCollider", ARMode::LSARPlacing},
        {"placing, ground plane", FusionProvider::PlatformSensorFusion, &ARManager::setModeLSARPlacing,
         "Door ARMenu ButtonBar Bevestig GroundPlaneStage PlaneFinder animator",
         "Door ARMenu GroundPlaneStage animator", ARMode::ARMarker},
        {"confirmed", FusionProvider::VisionOnly, &ARManager::setModeLSARConfirmed,
         "Door LSARMenu ButtonBar Bevestig LSAR DragCollider GroundPlaneStage groundplane PlaneFinder animator",
         "Door LSARMenu ButtonBar", ARMode::LSARConfirmed},
        {"marker", FusionProvider::VisionOnly, &ARManager::setModeARMarker,
         "Door ARMenu ButtonBar Bevestig LSAR DragCollider GroundPlaneStage groundplane PlaneFinder animator",
         "Door ARMenu", ARMode::ARMarker},
        {"none", FusionProvider::PlatformSensorFusion, &ARManager::setModeNone,
         "ButtonBar Bevestig LSAR DragCollider GroundPlaneStage groundplane PlaneFinder animator",
         "", ARMode::None},
    };
    start();
    for (const Case& k : cases) {
        p.device->fusionProvider = k.provider;
        // Puts every object in a known state first, so nothing left over from the previous case
        // can pass for the work of this one.
        p.setAll(true);
        k.op(*p.manager);
        EXPECT_EQ(p.shown(), k.fromOn) << k.mode;
        EXPECT_EQ(p.manager->mode(), k.entered) << k.mode;
        // The manager is already in the target mode for this second call, so the switches must be
        // applied even when the mode does not change.
        p.setAll(false);
        k.op(*p.manager);
        EXPECT_EQ(p.shown(), k.fromOff) << k.mode;
    }
}

TEST_F(ARManagerTest, EachModeParentsAndPlacesTheDoor) {
    start();
    // Gives the door a position, turn and scale that differ from a reset pose, so the checks after
    // each mode call cannot pass merely because nothing happened.
    const auto move = [&] {
        p.door->transform().setPosition(Vec3(3, 0.5f, 1));
        p.door->transform().setEulerAngles(Vec3(0, 45, 0));
        p.door->transform().setLocalScale(Vec3(1.5f));
    };

    move();
    p.manager->setModeLSARPlacing();
    EXPECT_EQ(p.door->transform().parent(), &p.placingSpot->transform());
    EXPECT_EQ(p.arDoorChild->transform().parent(), &p.LSARParent->transform());
    expectLocalPoseReset(p.door->transform(), "door at the placing spot");
    expectLocalPoseReset(p.positionObject->transform(), "positioning object");
    // With a zero local position the door lands on its parent's origin, so this also pins the
    // placing spot at (0, 0, 2) in the world.
    expectNear(p.door->transform().position(), Vec3(0, 0, 2), "door on the spot");

    move();
    // The world pose is read before the switch: confirming hangs the door under another parent,
    // where the same local numbers could mean another place.
    const Vec3 where = p.door->transform().position();
    const Quat facing = p.door->transform().rotation();
    p.manager->setModeLSARConfirmed();
    EXPECT_EQ(p.door->transform().parent(), &p.confirmedSpot->transform());
    expectNear(p.door->transform().position(), where, "confirmed door does not jump");
    // The dot product of two unit quaternions is the cosine of half the angle between them, with
    // either sign for the same rotation. A tolerance of 0.00001 allows a turn of about half a
    // degree.
    EXPECT_NEAR(std::abs(glm::dot(p.door->transform().rotation(), facing)), 1, 1e-5f);
    expectNear(p.door->transform().lossyScale(), Vec3(1.5f), "confirmed door keeps its size");

    // From here the same setModeLSARPlacing() call takes the ground-plane path. It moves
    // arDoorChild under trackerParent and hangs the door under arDoorChild, instead of using the
    // placing spot.
    p.device->fusionProvider = FusionProvider::TrackerSensorFusion;
    move();
    p.manager->setModeLSARPlacing();
    EXPECT_EQ(p.arDoorChild->transform().parent(), &p.trackerParent->transform());
    EXPECT_EQ(p.door->transform().parent(), &p.arDoorChild->transform());
    expectLocalPoseReset(p.door->transform(), "door in ground-plane mode");

    p.manager->setModeNone();
    EXPECT_EQ(p.door->transform().parent(), &p.arDoorChild->transform()) << "none leaves the parent";
}

TEST_F(ARManagerTest, EveryPartOfTheDoorTakesTheLayerOfItsNewParent) {
    struct Case {
        std::string mode;
        FusionProvider provider;
        std::function<void(ARManager&)> op;
        int layer;
    };
    // The numbers are the layers of the new parents: 10 at the placing spot, 11 at the confirmed
    // spot and 12 on the ground-plane side, which the last two cases share.
    const std::vector<Case> cases = {
        {"placing, fallback", FusionProvider::VisionOnly, &ARManager::setModeLSARPlacing, 10},
        {"confirmed", FusionProvider::VisionOnly, &ARManager::setModeLSARConfirmed, 11},
        {"placing, ground plane", FusionProvider::PlatformSensorFusion, &ARManager::setModeLSARPlacing, 12},
        {"marker", FusionProvider::VisionOnly, &ARManager::setModeARMarker, 12},
    };
    start();
    for (const Case& k : cases) {
        // Layer 3 is not expected by any case, so a part the switch skipped shows up as 3. Without
        // this reset the marker case would find the 12 left by the case before it.
        p.door->setLayerRecursively(3);
        p.device->fusionProvider = k.provider;
        k.op(*p.manager);
        for (GameObject* part : {p.door, p.leaf, p.handle}) EXPECT_EQ(part->layer(), k.layer) << k.mode << ": " << part->name();
        // The handle is inactive, so the layer has to reach inactive children too, and setting it
        // must not switch them on.
        EXPECT_FALSE(p.handle->activeSelf());
    }
}

TEST_F(ARManagerTest, LastModeIsReentered) {
    struct Case {
        std::string before;
        std::function<void(ARManager&)> setUp;
        FusionProvider providerAtReentry;
        ARMode entered;
    };
    // Marker and confirmed are entered again as they are, whatever the provider says: confirmed
    // stays confirmed even with sensor fusion. After "none" or a fresh start, placing runs again
    // and the provider chooses between ARMarker and LSARPlacing.
    const std::vector<Case> cases = {
        {"nothing applied yet", [](ARManager&) {}, FusionProvider::VisionOnly, ARMode::LSARPlacing},
        {"none", [](ARManager& m) { m.setModeNone(); }, FusionProvider::PlatformSensorFusion, ARMode::ARMarker},
        {"none, no ground", [](ARManager& m) { m.setModeNone(); }, FusionProvider::VisionOnly, ARMode::LSARPlacing},
        {"marker", [](ARManager& m) { m.setModeARMarker(); }, FusionProvider::VisionOnly, ARMode::ARMarker},
        {"confirmed", [](ARManager& m) { m.setModeLSARConfirmed(); }, FusionProvider::PlatformSensorFusion,
         ARMode::LSARConfirmed},
    };
    for (const Case& k : cases) {
        // The first case needs a manager on which no mode has been applied, so a shared scene
        // would not do.
        PlacementScene s;
        s.engine.step();
        k.setUp(*s.manager);
        // Changed only after setUp, so the provider named in the table is the one that re-entry
        // sees.
        s.device->fusionProvider = k.providerAtReentry;
        s.manager->setLastMode();
        EXPECT_EQ(s.manager->mode(), k.entered) << k.before;
        EXPECT_TRUE(s.door->activeSelf()) << k.before;
    }
}

TEST_F(ARManagerTest, LastModeKeepsAConfirmedDoorAndResetsAPlacingOne) {
    start();
    p.manager->setModeLSARPlacing();
    p.door->transform().setLocalPosition(Vec3(0.3f, 0, 0.2f)); // the user slid it
    p.manager->setLastMode();
    expectLocalPoseReset(p.door->transform(), "placing again puts the door back on the spot");

    p.door->transform().setLocalPosition(Vec3(0.3f, 0, 0.2f));
    // The world position is kept because confirming changes the parent. It must survive four calls
    // in a row: confirm, none, confirm again and re-entry, none of which may reset the door the
    // way placing does.
    const Vec3 slid = p.door->transform().position();
    p.manager->setModeLSARConfirmed();
    p.manager->setModeNone();
    p.manager->setModeLSARConfirmed();
    p.manager->setLastMode();
    expectNear(p.door->transform().position(), slid, "the confirmed door stays where the user left it");
}

// Leaving the room: the door stands at the configurator's spot, released and not selectable, and
// nothing of the room stays live; the next visit starts placing afresh.
TEST_F(ARManagerTest, ShowInConfiguratorStandsTheDoorThereWithTheRoomSwitchedOff) {
    // Layer 7 differs from the 10, 11 and 12 of the room's parents, so finding it on the door's
    // parts shows that they took it from this spot.
    GameObject* spot = p.object("ConfiguratorSpot", nullptr, 7);
    spot->transform().setPosition(Vec3(0, -0.5f, 4));
    GameObject* ring = p.object("Ring", p.door);
    GameObject* blob = p.object("ShadowBlob", p.door);
    auto* selection = p.door->addComponent<ObjectSelectHandler>();
    selection->selectedViewObjectRing = ring;
    selection->shadowBlob = blob;
    selection->animator = p.animator;
    selection->dropHandler = p.door->addComponent<DropHandler>();
    // Both references are set before start(), so the manager has them from its first step on.
    p.manager->configuratorDoorChild = &spot->transform();
    p.manager->objectSelectHandler = selection;
    start(FusionProvider::PlatformSensorFusion);

    p.manager->setModeLSARPlacing();
    EXPECT_TRUE(selection->enabled()) << "ground-plane mode: the door can be selected";
    // Selecting and dragging give the exit something to undo. An untouched door would pass the
    // release and pose checks below without any work being done.
    selection->setSelected();
    p.door->transform().setLocalPosition(Vec3(0.4f, 0, 0.2f)); // dragged

    p.manager->showInConfigurator();
    EXPECT_EQ(p.door->transform().parent(), &spot->transform());
    expectLocalPoseReset(p.door->transform(), "door at the configurator's spot");
    for (GameObject* part : {p.door, p.leaf, p.handle}) EXPECT_EQ(part->layer(), 7) << part->name();
    EXPECT_TRUE(p.door->activeSelf());
    // Disabled and not selected are separate states and both are needed: the component takes no
    // new selection, and the old one is released, which shows as ring off and shadow blob on.
    EXPECT_FALSE(selection->enabled());
    EXPECT_FALSE(selection->selected());
    EXPECT_FALSE(ring->activeSelf()) << "released on the way out";
    EXPECT_TRUE(blob->activeSelf());
    EXPECT_FALSE(p.lsarMenu->activeSelf());
    EXPECT_FALSE(p.arMenu->activeSelf()) << "both menus off";
    EXPECT_FALSE(p.trackerGroundPlane->activeSelf()) << "the floor finder takes no taps outside the room";
    EXPECT_FALSE(p.fallbackLSAR->activeSelf());
    EXPECT_EQ(p.manager->mode(), ARMode::None);

    // Leaving recorded the mode as None, so re-entry places again, and with the provider still on
    // sensor fusion it ends in ARMarker.
    p.manager->setLastMode();
    EXPECT_EQ(p.manager->mode(), ARMode::ARMarker) << "the next visit places again";
    EXPECT_TRUE(p.trackerGroundPlane->activeSelf());
    EXPECT_TRUE(selection->enabled());

    // Going from ground plane to fallback within the room must also switch selection off, not only
    // leaving the room.
    p.device->fusionProvider = FusionProvider::VisionOnly;
    p.manager->setModeLSARPlacing();
    EXPECT_FALSE(selection->enabled()) << "the fallback tools move the door, not the floor drag";
    p.manager->setModeLSARConfirmed();
    EXPECT_FALSE(selection->enabled());
}

TEST_F(ARManagerTest, AMissingReferenceIsReportedAndTheOtherStepsStillRun) {
    struct Case {
        std::string field;
        std::function<void(ARManager&)> clear;
    };
    // The text must match the member's name exactly, because it is pasted into the expected error
    // line.
    const std::vector<Case> cases = {
        {"LSARPlacingDoorChild", [](ARManager& m) { m.LSARPlacingDoorChild = nullptr; }},
        {"planefinder", [](ARManager& m) { m.planefinder = nullptr; }},
        {"doorAnimator", [](ARManager& m) { m.doorAnimator = nullptr; }},
        {"buttonBar", [](ARManager& m) { m.buttonBar = nullptr; }},
        {"LSARMenuGUI", [](ARManager& m) { m.LSARMenuGUI = nullptr; }},
    };
    for (const Case& k : cases) {
        PlacementScene s;
        LogCapture captured;
        s.device->fusionProvider = FusionProvider::VisionOnly;
        s.engine.step();
        // Cleared after the first step, so start-up ran with every reference in place and the
        // error comes from the mode call.
        k.clear(*s.manager);
        // With everything off, finding the door and fallbackLSAR on afterwards shows that the
        // steps around the missing reference did run.
        s.setAll(false);
        s.manager->setModeLSARPlacing();
        EXPECT_TRUE(captured.contains("E doorsight: [ARManager] ARManager." + k.field + " is not set")) << k.field;
        EXPECT_EQ(s.manager->mode(), ARMode::LSARPlacing) << k.field;
        EXPECT_FALSE(s.arMenu->activeSelf()) << k.field;
        EXPECT_TRUE(s.fallbackLSAR->activeSelf()) << k.field;
        EXPECT_TRUE(s.door->activeSelf()) << k.field;
        EXPECT_TRUE(captured.contains("I doorsight: Placing is called")) << k.field;
    }
}

} // namespace
} // namespace ds
