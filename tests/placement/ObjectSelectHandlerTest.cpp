/*
 * Checks how a door is selected by taps and by direct calls, what its visuals and notifications
 * then show, and how one or more fingers drag and twist it. The fixture builds a full selection
 * scene and a recorder that writes each click and drag notification down as a short text, so a
 * test can compare the whole sequence in order. Tests that go through several cases build another
 * scene for each one and check that scene's state instead of the recorder.
 */
#include "SelectionScene.h"
#include "platform/core/Log.h"
#include "platform/input/TouchGestures.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using test::SelectionScene;

// Writes down every notification with its arguments.
class NotificationRecorder : public Component {
public:
    // In order of arrival, as the tests compare the whole list and not just its contents.
    std::vector<std::string> seen;
    // The lists belong to the class and not to one handler, so the recorder is not tied to a
    // particular door; each entry therefore carries the object's name.
    void listen() {
        ObjectSelectHandler::onObjectClicked.add(this, &NotificationRecorder::clicked);
        ObjectSelectHandler::onDragBegin.add(this, &NotificationRecorder::began);
        ObjectSelectHandler::onDragging.add(this, &NotificationRecorder::dragging);
        ObjectSelectHandler::onDragEnd.add(this, &NotificationRecorder::ended);
    }
    void clicked(GameObject& go, const PointerEventData& e, bool selected, ObjectSelectHandler& from) {
        // Adds "(state differs)" when the handler's own state disagrees with the argument, so an
        // exact match in a test also proves that the selection was updated before the notification
        // went out.
        seen.push_back("clicked " + go.name() + " #" + std::to_string(e.pointerId) + (selected ? " on" : " off") +
                       (from.selected() == selected ? "" : " (state differs)"));
    }
    void began(GameObject& go, const PointerEventData& e) { note("begin", go, e); }
    void dragging(GameObject& go, const PointerEventData& e) { note("drag", go, e); }
    void ended(GameObject& go, const PointerEventData& e) { note("end", go, e); }
    void note(const char* what, GameObject& go, const PointerEventData& e) {
        seen.push_back(std::string(what) + " " + go.name() + " #" + std::to_string(e.pointerId));
    }
};

class ObjectSelectHandlerTest : public ::testing::Test {
protected:
    SelectionScene s;
    // Created through the scene, so it must stay declared after it.
    NotificationRecorder* recorder = s.scene.createObject("Recorder")->addComponent<NotificationRecorder>();
    ObjectSelectHandlerTest() { recorder->listen(); }

    // "a" active / "i" inactive for ring and shadow blob, then the drop request.
    std::string visuals() const {
        // A selected door gives "ai", ring on and blob off; one that was just deselected gives "ia
        // drop".
        return std::string(s.ring->activeSelf() ? "a" : "i") + (s.shadow->activeSelf() ? "a" : "i") +
               (s.drop->shouldDrop ? " drop" : "");
    }
};

TEST_F(ObjectSelectHandlerTest, ATapTogglesTheSelectionAndItsVisuals) {
    s.tap(s.doorCentre());
    EXPECT_TRUE(s.select->selected());
    EXPECT_EQ(visuals(), "ai");
    EXPECT_EQ(s.animator->currentStateName(), "Floating");
    EXPECT_TRUE(s.select->doorIsTapped);
    s.engine.run(61);
    EXPECT_FALSE(s.select->doorIsTapped) << "the tap flag lasts one second";

    s.tap(s.doorCentre());
    EXPECT_FALSE(s.select->selected());
    EXPECT_EQ(visuals(), "ia drop");
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"clicked Door #0 on", "clicked Door #0 off"}));
}

TEST_F(ObjectSelectHandlerTest, AClickCountsAsATapOnlyWithinTenPixels) {
    struct Case {
        Vec2 moved;
        const char* logged;
        bool toggles;
    };
    // The limit itself is excluded: {6, 8} is sqrt(36 + 64) = 10 px long and no longer toggles,
    // while 9.9 px does. The distance is logged in both cases.
    const std::vector<Case> cases = {
        {{9.9f, 0}, "I doorsight: 9.9", true}, // 9.900024 after float rounding at the door's position
        {{6, 8}, "I doorsight: 10", false},
        {{0, 0}, "I doorsight: 0", true},
    };
    for (const Case& k : cases) {
        SelectionScene t;
        LogCapture log;
        const Vec2 at = t.doorCentre();
        t.tap(at, at + k.moved);
        EXPECT_EQ(t.select->selected(), k.toggles) << k.logged;
        ASSERT_FALSE(log.lines().empty());
        // Only the beginning is compared, since rounding may add digits to the logged distance.
        EXPECT_TRUE(log.lines().back().starts_with(k.logged)) << log.lines().back();
        EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "a tap is no warning";
    }
}

TEST_F(ObjectSelectHandlerTest, OperationsToggleSetAndClearTheSelection) {
    s.select->activateDoor();
    EXPECT_TRUE(s.select->selected());
    EXPECT_TRUE(s.select->doorIsTapped);
    EXPECT_EQ(visuals(), "ai");
    // activateDoor toggles, so the second call deselects the door and asks for the drop.
    s.select->activateDoor();
    EXPECT_EQ(visuals(), "ia drop");
    s.engine.run(61);
    EXPECT_FALSE(s.select->doorIsTapped);
    s.select->setSelected();
    EXPECT_TRUE(s.select->selected());
    EXPECT_FALSE(s.select->doorIsTapped) << "only taps and anchorings raise the tap flag";
    s.select->deselect();
    // Repeating deselect must not toggle the door back on.
    s.select->deselect();
    EXPECT_FALSE(s.select->selected());
    EXPECT_EQ(visuals(), "ia drop");
    EXPECT_TRUE(recorder->seen.empty()) << "only a tap announces a click";
}

TEST_F(ObjectSelectHandlerTest, DisabledWhileSelectedKeepsTheVisualsButNotTheState) {
    s.tap(s.doorCentre());
    s.select->setEnabled(false);
    EXPECT_FALSE(s.select->selected());
    // The ring stays on although the state is cleared, so the visuals alone do not tell whether a
    // disabled handler is selected.
    EXPECT_EQ(visuals(), "ai");
    s.select->setEnabled(true);
    // Because disabling cleared the state, this tap selects; had the state survived, it would
    // deselect.
    s.tap(s.doorCentre());
    EXPECT_TRUE(s.select->selected()) << "the next tap selects again";
}

TEST_F(ObjectSelectHandlerTest, ADragOfAnUnselectedDoorMovesNothingAndSaysNothing) {
    const Vec3 before = s.door->transform().position();
    s.fingerDown(0, s.doorCentre());
    // Up to 150 px, far enough for a drag and too far for the release to count as a tap.
    for (int i = 1; i <= 5; ++i) s.fingerTo(0, s.doorCentre() + Vec2(0, 30.0f * float(i)));
    s.fingerUp(0);
    EXPECT_EQ(s.door->transform().position(), before);
    EXPECT_TRUE(recorder->seen.empty());
}

TEST_F(ObjectSelectHandlerTest, ASecondFingerBlocksTheFirstWhichThenRestartsWithoutAJump) {
    s.select->setSelected();
    const Vec2 at = s.doorCentre();
    s.fingerDown(0, at);
    s.fingerTo(0, at + Vec2(0, 20)); // the drag begins
    s.fingerTo(0, at + Vec2(0, 40));
    const Vec3 afterOneMove = s.door->transform().position();
    EXPECT_NE(afterOneMove, Vec3(0));

    s.fingerDown(1, at + Vec2(150, -150));
    s.fingerTo(1, at + Vec2(150, -90)); // its drag begins and blocks the first finger
    s.fingerTo(0, at + Vec2(0, 400));  // far away: a restart, not a move
    EXPECT_EQ(s.door->transform().position(), afterOneMove);
    s.fingerUp(1);
    // Only 20 px from the restart at 400. Measured from the last accepted place at 40, it would be
    // 380 px and the door would leap.
    s.fingerTo(0, at + Vec2(0, 420));
    EXPECT_GT(s.door->transform().position().z, afterOneMove.z) << "moves on from the restart";
    EXPECT_LT(s.door->transform().position().z - afterOneMove.z, 0.2f) << "by 20 pixels, not 380";
    s.fingerUp(0);

    // Finger 1 has a begin and an end but no drag in between, as it blocks without moving the
    // door. Finger 0 begins twice and ends once: its second begin is the restart at 400 px.
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"begin Door #0", "drag Door #0", "drag Door #0", "begin Door #1",
                                                        "begin Door #0",
                                                        "end Door #1", "drag Door #0", "end Door #0"}));
}

TEST_F(ObjectSelectHandlerTest, TwistTurnsTheSelectedDoorOnlyWithExactlyTwoFingers) {
    const Vec2 c(540, 960);
    struct Case {
        int fingers;
        bool selected;
        bool turns;
        bool locked = false; // a door in a wall keeps facing the room
    };
    for (const Case& k : {Case{1, true, false}, Case{2, true, true}, Case{3, true, false}, Case{2, false, false},
                          Case{2, true, false, true}}) {
        SelectionScene t;
        if (k.selected) t.select->setSelected();
        t.select->lockTwist(k.locked);
        t.door->transform().setEulerAngles(Vec3(0, 30, 0));
        for (int f = 0; f < k.fingers; ++f) t.script().touchDown(f, c + Vec2(100.0f * float(f + 1), 0));
        // The fingers need a frame at their starting places, so that the next one has a line to
        // measure the twist from.
        t.engine.step();
        // every finger swings counter-clockwise about the centre by 10 degrees
        for (int f = 0; f < k.fingers; ++f) {
            const float r = 100.0f * float(f + 1), a = 10 * kDegToRad;
            t.script().moveTouch(f, c + Vec2(r * std::cos(a), r * std::sin(a)));
        }
        t.engine.step();
        const Vec3 angles = t.door->transform().eulerAngles();
        const std::string why = std::to_string(k.fingers) + " fingers" + (k.selected ? "" : ", not selected") +
                                (k.locked ? ", locked" : "");
        // The door turns by pi / 2 times the twist and against it: 10 degrees counter-clockwise
        // take about 15.71 off y, from 30 to about 14.29.
        if (k.turns) {
            // first finger at 100 px, second at 200 px: the line between them turned by 10 degrees
            EXPECT_NEAR(angles.y, 30 - 10 * kPi / 2, 1e-3f) << why;
        } else {
            EXPECT_NEAR(angles.y, 30, 1e-3f) << why;
        }
        // remainder maps an angle just under 360, such as 359.9999, to one just below 0, so both
        // ways of writing no tilt pass.
        EXPECT_NEAR(std::abs(std::remainder(angles.x, 360.0f)), 0, 1e-3f) << why << ": about its vertical axis only";
        EXPECT_NEAR(std::abs(std::remainder(angles.z, 360.0f)), 0, 1e-3f) << why;
    }
}

TEST_F(ObjectSelectHandlerTest, MissingReferencesAreNamedAndTheSelectionStillWorks) {
    GameObject* bare = s.scene.createObject("Bare");
    auto* handler = bare->addComponent<ObjectSelectHandler>();
    s.engine.step();
    // Opened after the first frame, so the four errors must come from setSelected itself, which
    // reports each missing reference and still changes the state.
    LogCapture log;
    handler->setSelected();
    EXPECT_TRUE(handler->selected());
    for (const char* field : {"selectedViewObjectRing", "shadowBlob", "animator", "dropHandler"})
        EXPECT_TRUE(log.contains(std::string("E doorsight: [Bare] ObjectSelectHandler.") + field + " is not set")) << field;
}

} // namespace
} // namespace ds
