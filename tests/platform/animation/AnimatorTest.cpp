/*
 * Runs small controllers, mostly written as inline JSON, on an Animator and checks the state,
 * pose, events and log that follow. The fixture supplies an engine with a fixed step of 0.25 s, so
 * a test counts frames instead of measuring time. Animation events reach the probe components by
 * operation name through the global type registry, which is why the probes are registered before
 * each test. Probes and Animator share one game object, and the probes record what arrived or set
 * parameters back on that Animator.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ds {
namespace {

// Records the animation events it receives, with the time they arrived at.
class EventProbe : public Component {
public:
    std::vector<std::string> received;
    void hit() { received.push_back("hit@" + std::to_string(Engine::current().clock().time())); }
    void say(std::string text) { received.push_back(text); }
};

// Turns a raised request into the controller's parameter when the animation asks, as the placed
// door's drop handler does.
class DropProbe : public Component {
public:
    bool shouldDrop = false;
    int drops = 0;
    void dropTheObject() { consume("shouldDrop"); }
    void stayOnTheGround() { consume("Idle"); }
    // Both reset operations and consume() look up the Animator on their own object, so a DropProbe
    // must sit beside one.
    void ResetDropState() { getComponent<Animator>()->setBool("shouldDrop", false); }
    void ResetStayState() { getComponent<Animator>()->setBool("Idle", false); }

private:
    // Lowering the request after setting the parameter makes one release count once: a looping
    // clip may ask again on its next pass, but finds shouldDrop false and returns without touching
    // drops or the parameter.
    void consume(const char* parameter) {
        if (!shouldDrop) return;
        ++drops;
        getComponent<Animator>()->setBool(parameter, true);
        shouldDrop = false;
    }
};

// A parse failure is recorded with the parser's message and the null controller is returned,
// because an ASSERT cannot be used in a function that returns a value. The fixed name "test" is
// what the warnings about unknown states are compared with.
std::shared_ptr<AnimatorController> controllerFrom(const std::string& json) {
    std::string error;
    auto c = parseAnimatorController(json, error);
    EXPECT_TRUE(c) << error;
    if (c) c->name = "test";
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        // The registry is global and outlives each fixture, so these names are added again before
        // every test and repeated registration has to be harmless.
        r.add<EventProbe>("AnimatorTestEventProbe").operation("hit", &EventProbe::hit).operation("say", &EventProbe::say);
        r.add<DropProbe>("AnimatorTestDropProbe")
            .operation("dropTheObject", &DropProbe::dropTheObject)
            .operation("stayOnTheGround", &DropProbe::stayOnTheGround)
            .operation("ResetDropState", &DropProbe::ResetDropState)
            .operation("ResetStayState", &DropProbe::ResetStayState);
        engine.clock().setFixedStep(0.25f); // exact in binary, so event times fall on frame ends
    }

    // Builds the "Door" object with its probe and Animator and leaves the probe in the fixture for
    // the test to read. No frame has run yet when it returns, so a test can still change
    // parameters or call play() before the first step.
    Animator* animated(const std::string& json) {
        GameObject* go = engine.scene().createObject("Door");
        probe = go->addComponent<EventProbe>();
        auto* animator = go->addComponent<Animator>();
        animator->controller = controllerFrom(json);
        return animator;
    }

    Engine engine;
    EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, EventFiresOncePerPassOfItsTime) {
    struct Case {
        const char* name;
        bool loop;
        float length;
        float eventTime;
        float step;
        int frames;
        std::vector<double> firedAt; // frame start times of the frames that fired
    };
    // An event fires in the frame whose span reaches its time, and the next frame, which starts
    // exactly there, must not fire it again. With length 1 and step 0.25, the frame starting at
    // 0.75 reaches 1.0: it fires an end event, and in a loop it also wraps and fires an event at
    // time 0. In the last case a 1 s frame covers two passes of a 0.5 s clip, hence two hits per
    // frame.
    const Case cases[] = {
        {"once, middle", false, 1, 0.5f, 0.25f, 8, {0.25}},
        {"once, at its end", false, 1, 1, 0.25f, 8, {0.75}},
        {"once, at its start", false, 1, 0, 0.25f, 8, {0}},
        {"loop, middle", true, 1, 0.5f, 0.25f, 8, {0.25, 1.25}},
        {"loop, at its start: entry and every wrap", true, 1, 0, 0.25f, 8, {0, 0.75, 1.75}},
        {"loop, at its end", true, 1, 1, 0.25f, 8, {0.75, 1.75}},
        {"loop, on frame boundaries", true, 1, 0.5f, 0.5f, 4, {0, 1}},
        {"loop, several passes in one frame", true, 0.5f, 0.25f, 1, 2, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own step and a clock that begins at 0. The local engine is the
        // current one while it lives, so hit() reads its clock and not the fixture's.
        Engine local;
        local.clock().setFixedStep(c.step);
        GameObject* go = local.scene().createObject("Door");
        auto* p = go->addComponent<EventProbe>();
        auto* animator = go->addComponent<Animator>();
        animator->controller = controllerFrom(std::string(R"({"states": [{"name": "A", "clip": {"length": )") +
                                              std::to_string(c.length) + ", \"loop\": " + (c.loop ? "true" : "false") +
                                              R"(, "events": [{"time": )" + std::to_string(c.eventTime) +
                                              R"(, "operation": "hit"}]}}]})");
        local.run(c.frames);
        std::vector<std::string> expected;
        // The expected text goes through the same std::to_string as hit(), so both sides carry six
        // decimals and compare as strings.
        for (double t : c.firedAt) expected.push_back("hit@" + std::to_string(t));
        EXPECT_EQ(p->received, expected);
    }
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorFiresAndResumesWhereItWas) {
    auto* animator = animated(R"({"states": [{"name": "A", "clip": {"loop": true, "length": 1,
        "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}],
        "events": [{"time": 0.75, "operation": "hit"}]}}]})");
    engine.run(2); // 0.5 s played
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0.5);
    animator->setEnabled(false);
    animator->transform().setLocalPosition({9, 9, 9});
    // These 8 frames move the clock from 0.5 to 2.5 s while the state stays at 0.5. The frame
    // after enabling then plays 0.5 to 0.75 and reaches the event, which is why the hit below
    // carries the time 2.5.
    engine.run(8);
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0.5);
    EXPECT_TRUE(probe->received.empty());
    EXPECT_EQ(animator->transform().localPosition(), Vec3(9, 9, 9));
    animator->setEnabled(true);
    engine.run(1);
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0.75);
    EXPECT_EQ(probe->received, (std::vector<std::string>{"hit@2.500000"}));
    EXPECT_NEAR(animator->transform().localPosition().x, 0.75f, 1e-5f);
}

// Exit times count passes of the clip, and all conditions of a transition must hold together. A
// transition without conditions, such as B to C, waits for its exit time alone.
TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
    auto* animator = animated(R"({
        "parameters": {"go": false, "ready": true},
        "states": [
          {"name": "A", "transitions": [{"to": "B", "conditions": {"go": true, "ready": true}}]},
          {"name": "B", "clip": {"length": 1, "loop": true},
           "transitions": [{"to": "A", "conditions": {"go": false}}, {"to": "C", "exitTime": 2}]},
          {"name": "C", "clip": {"length": 1}, "transitions": [{"to": "A", "exitTime": 1, "conditions": {"go": true}}]}]})");
    struct Step {
        const char* set; // parameter to change before the frame, or none
        bool value;
        const char* state; // after the frame
    };
    // B is entered in the sixth step with its time at 0 and gains 0.25 s per frame after that, so
    // eight more frames bring it to 2.0 and on to C. C does not loop: its exit time stays reached
    // after the clip is over, so raising "go" later still leaves at once.
    const Step steps[] = {
        {nullptr, false, "A"}, {"go", true, "B"},   {"go", false, "A"},   {"ready", false, "A"},
        {"go", true, "A"},     {"ready", true, "B"}, {nullptr, false, "B"}, // B has played 0.25 s
        {nullptr, false, "B"}, {nullptr, false, "B"}, {nullptr, false, "B"}, {nullptr, false, "B"},
        {nullptr, false, "B"}, {nullptr, false, "B"}, {nullptr, false, "C"}, // two passes of B
        {"go", false, "C"},    {"go", false, "C"},   {"go", false, "C"},   {"go", false, "C"}, // C over, go false
        {"go", true, "A"},
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("frame " + std::to_string(frame++));
        if (s.set) animator->setBool(s.set, s.value);
        engine.step();
        EXPECT_EQ(animator->currentStateName(), s.state);
    }
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndRestartsTheState) {
    auto* animator = animated(R"({"states": [{"name": "Idle"},
        {"name": "Spin", "clip": {"length": 1, "loop": true, "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 180, 0]}],
                                  "events": [{"time": 0, "operation": "say", "argument": "spin"}]}}]})");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->play("Spin");
    EXPECT_EQ(animator->currentStateName(), "Spin");
    engine.run(2);
    // Two frames play 0.5 s of the 1 s clip, half of the 180 degree turn.
    EXPECT_NEAR(animator->transform().localEulerAngles().y, 90, 1e-3f);
    // Playing the state that is already running rewinds it, so its event at time 0 is due a second
    // time.
    animator->play("Spin");
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0);
    engine.step();
    EXPECT_EQ(probe->received, (std::vector<std::string>{"spin", "spin"}));

    LogCapture log;
    // Neither an unknown state nor an unknown parameter changes anything: each gives one warning
    // and the running state goes on.
    animator->play("Nope");
    animator->setBool("missing", true);
    EXPECT_EQ(animator->currentStateName(), "Spin");
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_NE(log.lines()[0].find("ANIMATOR: state 'Nope' does not exist in controller 'test'"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("ANIMATOR: parameter 'missing' does not exist"), std::string::npos);
}

// The loader refuses such values; a controller made in code still must not stall the frame.
TEST_F(AnimatorTest, LoopFarBeyondDoublePrecisionEndsTheFrame) {
    struct Case {
        const char* name;
        float speed;
        float length;
    };
    // Taking passes off one at a time would never finish here. A frame advances 0.25 * 1e20 =
    // 2.5e19 s, where neighbouring doubles lie 4096 apart, so subtracting a length of 1 changes
    // nothing; 0.25 - 1e-30 likewise rounds back to 0.25.
    for (const Case& c : {Case{"huge speed", 1e20f, 1}, Case{"tiny length", 1, 1e-30f}}) {
        SCOPED_TRACE(c.name);
        Engine local;
        local.clock().setFixedStep(0.25f);
        GameObject* go = local.scene().createObject("Door");
        auto* p = go->addComponent<EventProbe>();
        auto* animator = go->addComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        AnimatorState state{"Spin", {}, c.speed, {}};
        state.clip.length = c.length;
        state.clip.loop = true;
        state.clip.events.push_back({0, "say", std::string("pass")});
        controller->states.push_back(state);
        animator->controller = controller;
        local.run(3);
        EXPECT_GE(p->received.size(), 1u);
        EXPECT_LE(p->received.size(), 3u * 66) << "at most the capped passes of each frame";
    }
}

// The probe on the object has operations, but none of this name, so the event finds no taker and
// gives a single error that names the operation.
TEST_F(AnimatorTest, EventWithoutReceiverIsLogged) {
    animated(R"({"states": [{"name": "A", "clip": {"events": [{"time": 0, "operation": "nobodyHasThis"}]}}]})");
    LogCapture log;
    engine.step();
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_NE(log.lines()[0].find("nobodyHasThis"), std::string::npos);
}

TEST_F(AnimatorTest, ControllerMadeInCodeWithoutStatesLeavesTheObjectAlone) {
    GameObject* go = engine.scene().createObject("Door");
    auto* animator = go->addComponent<Animator>();
    auto empty = std::make_shared<AnimatorController>();
    empty->name = "empty";
    empty->parameters = {{"go", false}};
    animator->controller = empty;
    go->transform().setLocalPosition({1, 2, 3});
    // Capturing starts after the controller is assigned, so the one error must come from the first
    // use and not be repeated by the later calls or the three frames. Parameters keep working
    // without any state.
    LogCapture log;
    animator->setBool("go", true);
    animator->play("Any");
    engine.run(3);
    EXPECT_TRUE(animator->getBool("go"));
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << "said once, when bound";
}

// Plays the real door controller from the assets folder, with DropProbe answering its events. The
// request passes from shouldDrop on the probe to the parameter of the same name on the Animator,
// which starts the drop.
TEST_F(AnimatorTest, DoorFloatsWhileSelectedAndDropsOnceReleased) {
    std::ifstream in(std::string(DOORSIGHT_ASSET_DIR) + "/animations/door.json");
    std::stringstream text;
    text << in.rdbuf();
    GameObject* go = engine.scene().createObject("DoorModel");
    auto* drop = go->addComponent<DropProbe>();
    auto* animator = go->addComponent<Animator>();
    animator->controller = controllerFrom(text.str());
    engine.step();
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->play("Floating"); // selected
    engine.run(3);
    EXPECT_GT(go->transform().localPosition().y, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Floating");
    drop->shouldDrop = true; // released
    // Three frames have played 0.75 s of the bob, and these two bring it to 1.25 s, just past its
    // end.
    engine.run(2);           // the bob ends at 1.2 s: the drop is asked for and starts
    EXPECT_EQ(drop->drops, 1);
    EXPECT_EQ(animator->currentStateName(), "Drop");
    EXPECT_FALSE(drop->shouldDrop);
    engine.step();
    EXPECT_FALSE(animator->getBool("shouldDrop")) << "the drop clears its request when it starts";
    engine.run(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 0);
    // Two more seconds of idling show that the finished drop neither starts again nor is counted
    // twice.
    engine.run(8);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(drop->drops, 1);
}

} // namespace
} // namespace ds
