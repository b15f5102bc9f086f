/*
 * Checks how animator controllers are read from JSON and how their clips are sampled. Good data
 * yields a controller whose states refer to each other by index; bad data yields null and a
 * message that names the offending place. The shipped door file is loaded through the asset
 * library, because the placement code depends on its state and parameter names, while the other
 * tests parse short texts directly. Sampling is checked per channel, since position, rotation and
 * scale have their own keys and may be missing.
 */
#include "platform/animation/AnimationAssets.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetLibrary.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(AnimatorController, ShippedDoorControllerOffersWhatThePlacedDoorUses) {
    AssetLibrary library;
    // The root and the loaders must be in place before the first load: the path is relative to the
    // root, and the library needs a loader for this asset type.
    library.setRoot(DOORSIGHT_ASSET_DIR);
    addAnimationLoaders(library);
    std::string error;
    auto c = library.load<AnimatorController>("animations/door.json", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->name, "door");
    // A missing file gives null and an error with the path as it was asked for, not the full path
    // on disk.
    EXPECT_FALSE(library.load<AnimatorController>("animations/missing.json", &error));
    EXPECT_EQ(error, "ANIMATOR: cannot open 'animations/missing.json'");
    // These are assertions, not expectations, because the lines below dereference the state and a
    // null pointer would crash the test run.
    ASSERT_TRUE(c->findState("Floating"));
    ASSERT_TRUE(c->findParameter("shouldDrop"));
    ASSERT_TRUE(c->findParameter("Idle"));
    // defaultState and a transition's target are indices into states, so the names are looked up
    // through that list. Reordering the states changes the indices but not this check.
    EXPECT_EQ(c->states[c->defaultState].name, "Idle");
    const AnimatorState& floating = *c->findState("Floating");
    EXPECT_TRUE(floating.clip.loop);
    ASSERT_EQ(floating.transitions.size(), 1u);
    EXPECT_EQ(c->states[floating.transitions[0].target].name, "Drop");
    EXPECT_EQ(floating.transitions[0].conditions[0].parameter, "shouldDrop");
}

// A clip without a length lasts until the latest key of all its channels: A has position keys up
// to 0.5 and a scale key at 2, so it lasts 2 s. A stated length wins, as in B, where 3 stands
// although the last key is at 1. C has no clip and gets length 0. With no default named, the first
// state is used.
TEST(AnimatorController, ClipLengthDefaultsToTheLastKey) {
    std::string error;
    auto c = parseAnimatorController(R"({"states": [
        {"name": "A", "clip": {"position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]}],
                               "scale": [{"time": 2, "value": [1, 1, 1]}]}},
        {"name": "B", "clip": {"length": 3, "position": [{"time": 1, "value": [0, 0, 0]}]}},
        {"name": "C"}]})",
                                     error);
    ASSERT_TRUE(c) << error;
    EXPECT_FLOAT_EQ(c->states[0].clip.length, 2);
    EXPECT_FLOAT_EQ(c->states[1].clip.length, 3);
    EXPECT_FLOAT_EQ(c->states[2].clip.length, 0);
    EXPECT_EQ(c->defaultState, 0u);
}

// The position keys start at 1 and the rotation keys end at 1, so a single time can fall inside
// one channel and outside the other.
TEST(AnimatorController, ClipsInterpolateBetweenKeysAndHoldOutsideThem) {
    std::string error;
    auto c = parseAnimatorController(R"({"states": [{"name": "A", "clip": {
        "position": [{"time": 1, "value": [0, 0, 0]}, {"time": 2, "value": [2, 4, 0]}],
        "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}}]})",
                                     error);
    ASSERT_TRUE(c) << error;
    const AnimationClip& clip = c->states[0].clip;
    struct Case {
        float time;
        Vec3 position;
        float yaw;
    };
    // At 0.5 the position holds its first key while the yaw is halfway, at 45. At 1.5 the position
    // is halfway, at (1, 2, 0), while the yaw holds 90. Times past the last key keep its value, as
    // at 5.
    for (const Case& k : {Case{0, {0, 0, 0}, 0}, Case{0.5f, {0, 0, 0}, 45}, Case{1.5f, {1, 2, 0}, 90},
                          Case{2, {2, 4, 0}, 90}, Case{5, {2, 4, 0}, 90}}) {
        SCOPED_TRACE(k.time);
        // Sampling returns an optional value, which may be dereferenced here because both channels
        // have keys.
        const Vec3 p = *clip.samplePosition(k.time);
        EXPECT_NEAR(p.x, k.position.x, 1e-5f);
        EXPECT_NEAR(p.y, k.position.y, 1e-5f);
        EXPECT_NEAR(eulerAngles(*clip.sampleRotation(k.time)).y, k.yaw, 1e-3f);
    }
    EXPECT_FALSE(clip.sampleScale(0)) << "a channel without keys leaves the object alone";
}

TEST(AnimatorController, RefusesBadDataNamingThePath) {
    // Each text holds one mistake, and the message gives its JSON path followed by what was
    // expected. Key times must strictly increase, so two keys at time 1 are refused. The limits on
    // speed and loop length keep event firing finite: at speed 100 a clip of 0.001 s loops about
    // 1667 times in a frame of 1/60 s. The length 1e300 is a valid JSON number but does not fit a
    // float, so it gets its own message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": []})", "ANIMATOR: /states: expected a list of at least one state"},
        {R"({"states": [{"speed": 1}]})", "ANIMATOR: /states/0/name: expected a state name"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "ANIMATOR: /states/1/name: a second state named 'A'"},
        {R"({"parameters": {"go": 1}, "states": [{"name": "A"}]})", "ANIMATOR: /parameters/go: expected true or false"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "ANIMATOR: /defaultState: expected the name of one of the states"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
         "ANIMATOR: /states/0/transitions/0/to: no state named 'B'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": {"go": true}}]}]})",
         "ANIMATOR: /states/0/transitions/0/conditions/go: no parameter named 'go'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "ANIMATOR: /states/0/transitions/0: a transition needs conditions or an exitTime"},
        {R"({"states": [{"name": "A", "clip": {"position": [{"time": 1, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}}]})",
         "ANIMATOR: /states/0/clip/position/1/time: keys must be in increasing time"},
        {R"({"states": [{"name": "A", "clip": {"scale": [{"time": 0, "value": [1, 1]}]}}]})",
         "ANIMATOR: /states/0/clip/scale/0/value: expected [x, y, z]"},
        {R"({"states": [{"name": "A", "clip": {"rotation": [{"time": 0, "value": [0, 0, 0, 1]}]}}]})",
         "ANIMATOR: /states/0/clip/rotation/0/value: expected [x, y, z]"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "operation": "hit"}]}}]})",
         "ANIMATOR: /states/0/clip/events: event 'hit' lies after the clip's end (1.000000 s) and would never fire"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 0}]}}]})",
         "ANIMATOR: /states/0/clip/events/0/operation: expected an operation name"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 0, "operation": "x", "argument": [1]}]}}]})",
         "ANIMATOR: /states/0/clip/events/0/argument: expected a boolean, number or text argument"},
        {R"({"states": [{"name": "A", "clip": {"loop": "yes"}}]})", "ANIMATOR: /states/0/clip/loop: expected true or false"},
        {R"({"states": [{"name": "A", "speed": -1}]})", "ANIMATOR: /states/0/speed: expected a speed from 0 to 100"},
        // a looping clip with an event at either of these once kept fireEvents busy for ever
        {R"({"states": [{"name": "A", "speed": 1e20, "clip": {"length": 1, "loop": true, "events": [{"time": 0, "operation": "x"}]}}]})",
         "ANIMATOR: /states/0/speed: expected a speed from 0 to 100"},
        {R"({"states": [{"name": "A", "clip": {"length": 1e-30, "loop": true, "events": [{"time": 0, "operation": "x"}]}}]})",
         "ANIMATOR: /states/0/clip/length: a looping clip must last at least 0.001 s"},
        {R"({"states": [{"name": "A", "clip": {"length": 1e300}}]})",
         "ANIMATOR: /states/0/clip/length: expected a number within float range (about ±3.4e38)"},
        {R"({"states": [{"name": "A", "clips": {}}]})", "ANIMATOR: /states/0/clips: unknown key (name, speed, clip, transitions)"},
        {R"({"state": []})", "ANIMATOR: /state: unknown key (parameters, defaultState, states)"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        // A new string for each case, so a message left over from the previous one cannot make a
        // silent refusal pass.
        std::string error;
        EXPECT_FALSE(parseAnimatorController(json, error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    // 1e400 is too large even for a double, so the JSON parser rejects it before any check of the
    // speed. The rest of the message is the parser's own wording, so only the start is compared:
    // rfind with position 0 matches at the very beginning or not at all.
    EXPECT_FALSE(parseAnimatorController(R"({"states": [{"name": "A", "speed": 1e400}]})", error));
    EXPECT_EQ(error.rfind("ANIMATOR: not valid JSON: ", 0), 0u) << error;
}

} // namespace
} // namespace ds
