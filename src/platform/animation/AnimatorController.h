#pragma once
// A state machine of animation clips, shared by every Animator that plays it. Each Animator keeps
// its own current state, time and parameter values.
#include "platform/core/Asset.h"
#include "platform/math/Math.h"
#include "platform/reflection/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

template <class T> struct Keyframe {
    float time = 0; // seconds from the clip's start
    T value{};
};

// Calls the operation, with the argument, on the components of the animated object when the
// clip's time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    Value argument;
};

// Keyframed local pose of the animated object; a channel without keys is left alone. Rotations are
// Euler degrees interpolated per axis, so keys 0 and 360 make a full turn.
struct AnimationClip {
    float length = 0; // seconds
    bool loop = false;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Vec3>> rotation; // Euler degrees
    std::vector<Keyframe<Vec3>> scale;
    std::vector<AnimationEvent> events; // by time

    // Linear between keys; the first or last key outside them.
    std::optional<Vec3> samplePosition(float time) const;
    std::optional<Quat> sampleRotation(float time) const;
    std::optional<Vec3> sampleScale(float time) const;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true; // the transition needs the parameter to have this value
};

struct AnimatorTransition {
    size_t target = 0;                       // index into states
    std::vector<AnimatorCondition> conditions; // all must hold
    std::optional<float> exitTime;           // fraction of the clip played (1 = one full pass) before it may fire
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions; // tried in order; the first that may fire does
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kAssetType = "AnimatorController";
    const char* assetType() const override { return kAssetType; }

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    size_t defaultState = 0;

    const AnimatorState* findState(std::string_view name) const; // none when absent
    std::optional<size_t> stateIndex(std::string_view name) const;
    const AnimatorParameter* findParameter(std::string_view name) const;
};

// A controller from JSON (comments allowed):
// { "parameters": { "shouldDrop": false },
//   "defaultState": "Idle",                       // the first state when absent
//   "states": [ { "name": "Idle", "speed": 1,
//       "clip": { "length": 1, "loop": true,      // length: the last key's time when absent
//                 "position": [ { "time": 0, "value": [0, 0, 0] } ],
//                 "rotation": [ { "time": 0, "value": [0, 90, 0] } ], // Euler degrees
//                 "scale": [ ... ],
//                 "events": [ { "time": 0.5, "operation": "dropTheObject", "argument": "optional" } ] },
//       "transitions": [ { "to": "Drop", "conditions": { "shouldDrop": true }, "exitTime": 1 } ] } ] }
// None, with error naming the JSON path, when the text is not such a controller.
std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view json, std::string& error);

} // namespace ds
