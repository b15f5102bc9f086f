/*
 * Follows a tap on the floor until a stage with the door stands anchored there. The FloorFinder
 * turns the tap into a hit test result and hands it through its binding to DeployStageOnce, which
 * creates an anchor object; some engine steps later the stage hangs under it and the door's
 * selection toggles. Because this is spread over steps, tests run the engine between a tap and its
 * checks. Tests that need a component in a particular state skip the finder and call
 * OnInteractiveHitTest themselves. Tracking has to be started and stepped first, since hits that
 * come earlier are refused.
 */
#include "SelectionScene.h"
#include "placement/DeployStageOnce.h"
#include "placement/GroundPlaneDoorReset.h"
#include "platform/ar/ArTracking.h"
#include "platform/ar/FloorFinder.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <regex>

namespace ds {
namespace {

// The selection scene with the door on an anchor stage, the floor finder handing its taps to
// DeployStageOnce, and the tracking started.
class DeployStageOnceTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order of declaration, and the
    // ones below create their objects in this scene.
    test::SelectionScene s;
    GameObject* stage = s.scene.createObject("AnchorStage");
    FloorFinder* finder = s.scene.createObject("PlaneFinder")->addComponent<FloorFinder>();
    DeployStageOnce* deploy = s.scene.createObject("Deploy")->addComponent<DeployStageOnce>();
    LogCapture log;

    DeployStageOnceTest() {
        s.door->transform().setParent(&stage->transform(), false);
        finder->arCamera = s.camera;
        // The method is named by text, which the compiler does not check against DeployStageOnce.
        // A rename has to be repeated here and wherever else a test binds it.
        finder->onInteractiveHitTest = Binding{deploy, "OnInteractiveHitTest", {}};
        deploy->AnchorStage = stage;
        deploy->objectSelectHandler = s.select;
        deploy->trackerCamera = s.camera;
        // The component learns that tracking runs through a callback, so the fixture steps twice
        // before a test may tap.
        ArTracking::current().start();
        s.engine.run(2);
    }

    // Taps the floor where `floorPoint` shows and lets the anchoring complete.
    void tapFloor(const Vec3& floorPoint) {
        // Tests give the spot in world coordinates and onScreen turns it into the screen point.
        // One step only gets as far as creating the new anchor, so five are run to complete the
        // move.
        s.tap(s.onScreen(floorPoint));
        s.engine.run(5);
    }
    // Plane anchors outlive the scene objects made for them, so this list counts the anchorings so
    // far, not the anchors in use.
    const std::deque<PlaneAnchor>& anchors() { return ArTracking::current().positionalDeviceTracker()->anchors(); }
    // Null while the stage has no parent, which is how a test tells that nothing has been
    // anchored.
    GameObject* anchorObject() const { return stage->transform().parent() ? &stage->transform().parent()->gameObject() : nullptr; }

    // The stage stands upright and faces the camera across the floor.
    void expectUprightFacingTheCamera(const std::string& why) {
        const Transform& t = stage->transform();
        // A cosine above 0.9999 allows a lean of about 0.8 degrees.
        EXPECT_GT(glm::dot(t.up(), Vec3(0, 1, 0)), 0.9999f) << why;
        Vec3 toCamera = s.camera->transform().position() - t.position();
        // Only the direction across the floor counts. With the height left in, the vector would
        // point up at the camera and an upright stage could not match it.
        toCamera.y = 0;
        EXPECT_GT(glm::dot(t.forward(), glm::normalize(toCamera)), 0.9999f) << why;
    }
};

TEST_F(DeployStageOnceTest, TheStageIsHiddenUntilTheFirstTapAnchorsItThere) {
    EXPECT_FALSE(stage->activeSelf());
    tapFloor(Vec3(0.8f, 0, 1.5f));
    EXPECT_TRUE(stage->activeSelf());
    ASSERT_TRUE(anchorObject());
    EXPECT_EQ(anchorObject()->name(), "New Object");
    EXPECT_EQ(anchorObject()->transform().parent(), nullptr) << "at the root of the scene";
    const Vec3 at = stage->transform().position();
    EXPECT_NEAR(at.x, 0.8f, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_NEAR(at.z, 1.5f, 1e-3f);
    // The stage sits exactly on the anchor's origin, so the world position checked above is the
    // anchor's own.
    EXPECT_EQ(stage->transform().localPosition(), Vec3(0));
    expectUprightFacingTheCamera("first anchoring");
    EXPECT_TRUE(s.select->selected()) << "the door floats once placed";
    EXPECT_TRUE(s.select->doorIsTapped);
    ASSERT_EQ(anchors().size(), 1u);
    EXPECT_TRUE(std::regex_match(anchors()[0].name, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << anchors()[0].name;
    EXPECT_TRUE(log.contains("W doorsight: [Deploy] creating groundplane anchor..."));
}

TEST_F(DeployStageOnceTest, ANewFloorTapMovesTheStageThereAndDestroysTheOldAnchor) {
    tapFloor(Vec3(0.8f, 0, 1.5f));
    // A Ref reads as false once its object is destroyed, which a plain pointer could not show.
    const Ref<GameObject> first = anchorObject();
    s.door->transform().setPosition(Vec3(1.02f, 0, 1.5f)); // dragged 0.22 m and turned on the stage
    s.door->transform().setEulerAngles(Vec3(0, 70, 0));
    tapFloor(Vec3(-1, 0, 2.5f));
    EXPECT_FALSE(first) << "the old anchor object is destroyed";
    EXPECT_NEAR(stage->transform().position().x, -1, 1e-3f);
    EXPECT_NEAR(stage->transform().position().z, 2.5f, 1e-3f);
    expectUprightFacingTheCamera("second anchoring");
    // The drag had left the door 0.22 m from the stage's origin. If that offset stayed, the door
    // would stand 0.22 m beside the new tap.
    EXPECT_EQ(s.door->transform().localPosition(), Vec3(0)) << "the door stands where the user tapped";
    EXPECT_NEAR(std::abs(glm::dot(s.door->transform().rotation(), stage->transform().rotation())), 1, 1e-5f)
        << "facing the viewer with the stage";
    // Each anchoring toggles the selection: the first turned it on, so the second turns it off.
    EXPECT_FALSE(s.select->selected()) << "the second anchoring releases the door there";
    EXPECT_EQ(anchors().size(), 2u) << "plane anchors are never removed";
}

TEST_F(DeployStageOnceTest, ACameraLookingSteeplyDownStillGivesAnUprightStage) {
    s.arCamera->transform().setPosition(Vec3(0.3f, 1.6f, 0.5f));
    // Pitched 80 degrees, the camera's forward direction has only cos 80 = 0.17 of its length
    // along the floor. A stage that took over the camera's tilt would lie almost flat.
    s.arCamera->transform().setEulerAngles(Vec3(80, 25, 0));
    tapFloor(Vec3(0.5f, 0, 0.8f));
    ASSERT_TRUE(stage->activeSelf());
    expectUprightFacingTheCamera("steep camera");
}

TEST_F(DeployStageOnceTest, ATapOnTheFloorBehindThePlacedDoorDoesNotMoveIt) {
    tapFloor(Vec3(0, 0, 1));
    const Vec3 placed = stage->transform().position();
    // the floor seen through the middle of the door, behind it
    const Vec3 eye = s.camera->transform().position();
    const Vec3 through = s.door->transform().position() + Vec3(0, 0.5f, 0);
    // Extends the sight line to the floor. With the eye at 1.5 m and the point at 0.5 m the factor
    // is 1.5 / (1.5 - 0.5) = 1.5, which brings the height to 1.5 - 1.5 * 1 = 0. The eye must be
    // above the point.
    const Vec3 behind = eye + (through - eye) * (eye.y / (eye.y - through.y));
    // If the computed spot were not behind the door, the tap would not pass through it and the
    // test would show nothing.
    ASSERT_GT(behind.z, placed.z);
    tapFloor(behind);
    EXPECT_EQ(stage->transform().position(), placed);
    EXPECT_EQ(anchors().size(), 1u);
    // The warning must be absent: the hit itself was valid, and the tap is dropped because the
    // door is in the way.
    EXPECT_FALSE(log.contains("W doorsight: [Deploy] " + std::string("Hit test is invalid or AnchorStage not set")));
}

TEST(DeployStageOnce, TheOcclusionRayIgnoresTheRoomAndTheUserInterface) {
    struct Case {
        int layer;
        bool blocks;
    };
    for (const Case& k : {Case{0, true}, Case{kIgnoreRaycastLayer, false}, Case{kUiLayer, false}, Case{kRoomLayer, false}}) {
        test::SelectionScene t;
        // a floor slab: the ray meets it at the tapped spot and runs on through it
        GameObject* floor = t.scene.createObject("Floor");
        floor->setLayer(k.layer);
        // Half of the 0.1 m thickness above a centre at -0.05 puts the top at y = 0, level with
        // the hit at (1, 0, 2), which is well inside the 10 m square.
        floor->transform().setPosition(Vec3(0, -0.05f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(10, 0.1f, 10);
        GameObject* st = t.scene.createObject("Stage");
        auto* d = t.scene.createObject("Deploy")->addComponent<DeployStageOnce>();
        d->AnchorStage = st;
        d->objectSelectHandler = t.select;
        d->trackerCamera = t.camera;
        ArTracking::current().start();
        // Without these steps the started callback has not arrived and the hit would be refused on
        // every layer, blocking or not.
        t.engine.run(2);
        const HitTestResult hit(Vec3(1, 0, 2), identityRotation());
        d->OnInteractiveHitTest(&hit);
        t.engine.run(4);
        EXPECT_EQ(st->activeSelf(), !k.blocks) << "layer " << k.layer;
    }
}

TEST_F(DeployStageOnceTest, ResetHidesTheStageUntilTheNextTap) {
    auto* reset = s.scene.createObject("Reset")->addComponent<GroundPlaneDoorReset>();
    reset->deployStageOnce = deploy;
    tapFloor(Vec3(0.5f, 0, 1.5f));
    // Hiding takes effect at once, with no engine step before the check.
    reset->ResetDoor();
    EXPECT_FALSE(stage->activeSelf());
    tapFloor(Vec3(-0.5f, 0, 2));
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_NEAR(stage->transform().position().x, -0.5f, 1e-3f);
}

TEST_F(DeployStageOnceTest, TheTapTheFloorHintShowsOnlyWhileNoDoorStandsThere) {
    GameObject* hint = s.scene.createObject("Hint");
    auto* hinted = s.scene.createObject("Hinted")->addComponent<DeployStageOnce>();
    hinted->AnchorStage = stage;
    hinted->objectSelectHandler = s.select;
    hinted->trackerCamera = s.camera;
    hinted->placeHint = hint;
    // Redirects the taps from the fixture's component to this one. Both use the same stage, so
    // only one of them may handle a tap.
    finder->onInteractiveHitTest = Binding{hinted, "OnInteractiveHitTest", {}};
    s.engine.run(2);
    EXPECT_TRUE(hint->activeSelf()) << "nothing placed yet";
    tapFloor(Vec3(0.5f, 0, 1.5f));
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_FALSE(hint->activeSelf()) << "placed: the hint goes";
    tapFloor(Vec3(-0.5f, 0, 2));
    EXPECT_FALSE(hint->activeSelf()) << "moving the door is no new placing";
    // hide() brings the hint back itself, with no step in between, because the stage is free for a
    // first placing again.
    hinted->hide();
    EXPECT_TRUE(hint->activeSelf()) << "placing starts again";
}

TEST_F(DeployStageOnceTest, TapsThatCannotAnchorSayWhyAndChangeNothing) {
    // above the horizon: no floor
    s.tap(Vec2(540, 1900));
    s.engine.run(5);
    EXPECT_TRUE(log.contains("W doorsight: [Deploy] Hit test is invalid or AnchorStage not set"));
    EXPECT_FALSE(stage->activeSelf());

    // before the tracking has told this component that it runs
    auto* early = s.scene.createObject("Early")->addComponent<DeployStageOnce>();
    early->AnchorStage = stage;
    early->objectSelectHandler = s.select;
    early->trackerCamera = s.camera;
    const HitTestResult hit(Vec3(1, 0, 2), identityRotation());
    early->OnInteractiveHitTest(&hit);
    // The callback arrives during these steps, but the refused hit is not kept for later: the
    // stage stays hidden until a new hit is handed over.
    s.engine.run(5);
    EXPECT_TRUE(log.contains("W doorsight: [Early] AR tracking has not started yet: nothing placed"));
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_FALSE(s.select->selected());
    early->OnInteractiveHitTest(&hit); // the started callback has come by now
    s.engine.run(5);
    EXPECT_TRUE(stage->activeSelf());
}

TEST_F(DeployStageOnceTest, WithoutAStageItSaysSoAtStartAndOnEveryTap) {
    auto* bare = s.scene.createObject("Bare")->addComponent<DeployStageOnce>();
    bare->objectSelectHandler = s.select;
    bare->trackerCamera = s.camera;
    s.engine.run(2);
    EXPECT_TRUE(log.contains("I doorsight: [Bare] AnchorStage must be specified"));
    const HitTestResult hit(Vec3(1, 0, 2), identityRotation());
    bare->OnInteractiveHitTest(&hit);
    s.engine.run(5);
    EXPECT_TRUE(log.contains("W doorsight: [Bare] Hit test is invalid or AnchorStage not set"));
    EXPECT_EQ(anchors().size(), 0u);

    // The missing camera is reported straight away, without a step, and even though the stage is
    // missing too.
    bare->trackerCamera = nullptr;
    bare->OnInteractiveHitTest(&hit);
    EXPECT_TRUE(log.contains("E doorsight: [Bare] DeployStageOnce.trackerCamera is not set"));
}

TEST_F(DeployStageOnceTest, TheStartedCallbackLivesAsLongAsTheComponent) {
    ArTracking& tracking = ArTracking::current();
    // Counted relative to the present number, since the fixture's own component is registered
    // already.
    const size_t before = tracking.startedCallbackCount();
    GameObject* other = s.scene.createObject("Other");
    other->addComponent<DeployStageOnce>();
    // Adding the component is enough to register the callback; no step is needed.
    EXPECT_EQ(tracking.startedCallbackCount(), before + 1);
    destroy(other);
    s.engine.step();
    EXPECT_EQ(tracking.startedCallbackCount(), before);
}

TEST_F(DeployStageOnceTest, AnAnchorDestroyedBeforeTheAnchoringCompletesLeavesTheStage) {
    tapFloor(Vec3(0.8f, 0, 1.5f));
    const Ref<GameObject> first = anchorObject();
    const Vec3 placed = stage->transform().position();
    s.tap(s.onScreen(Vec3(-1, 0, 2.5f)));
    // Exactly one step: the new anchor exists, but the stage has not been moved to it. More steps
    // would close the gap this test is about.
    s.engine.step(); // the hit test is handed over: the new anchor exists
    GameObject* fresh = nullptr;
    // Old and new anchor are both roots with the same name, so the new one is found by ruling out
    // the first.
    for (Transform* root : s.scene.roots())
        if (root->gameObject().name() == "New Object" && &root->gameObject() != first.get()) fresh = &root->gameObject();
    ASSERT_TRUE(fresh);
    destroy(fresh);
    // The stage still hangs under the first anchor, which is about to be destroyed. It survives
    // only if it is taken off that anchor first, and this Ref shows whether it did.
    const Ref<GameObject> kept = stage;
    s.engine.run(5);
    ASSERT_TRUE(kept) << "the stage is not destroyed with the previous anchor";
    EXPECT_EQ(stage->transform().position(), placed) << "the stage stays where it was";
    EXPECT_FALSE(first) << "the previous anchor is destroyed all the same";
    EXPECT_FALSE(s.select->selected()) << "and the selection toggled";
}

} // namespace
} // namespace ds
