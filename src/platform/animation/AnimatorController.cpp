/*
 * Turns JSON text into a checked AnimatorController and samples the clips of such a controller.
 * The text is parsed into a tree, then a ControllerReader walks that tree from the controller down
 * to states, clips and transitions, filling the structs as it goes. The first problem is passed
 * straight up as false or null, so a half-read controller is not handed out. Parameters and state
 * names are read before the state bodies, because transitions refer to both. Sampling relies on
 * keys in increasing time, which the reader enforces.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace ds {

const AnimatorState* AnimatorController::findState(std::string_view name) const {
    // The result points into states, so it holds only until that vector changes or the controller
    // is destroyed.
    const auto i = stateIndex(name);
    return i ? &states[*i] : nullptr;
}

std::optional<size_t> AnimatorController::stateIndex(std::string_view name) const {
    // The first match wins. The reader refuses a second state of the same name, so in a parsed
    // controller the match is unique.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return i;
    return std::nullopt;
}

const AnimatorParameter* AnimatorController::findParameter(std::string_view name) const {
    // Also used while the controller is still being read, to check the names in conditions, so
    // parameters must be filled before any transition is read.
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {

// Finds the two keys around the time by binary search, then blends them. With keys at 0 s and 2 s
// and a time of 0.5, prev is the key at 0, next the key at 2, and lerp gets (0.5 - 0) / 2 = 0.25.
template <class T, class Lerp>
std::optional<T> sample(const std::vector<Keyframe<T>>& keys, float time, Lerp lerp) {
    // No value, as opposed to a zero one, tells the caller that the clip does not drive this
    // channel.
    if (keys.empty()) return std::nullopt;
    // Besides holding the end values, these two returns make sure that the search below finds a
    // key that is neither the first nor past the end, so both next and next - 1 can be read.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key strictly later than the time. A time exactly on a key makes that key prev, and
    // the blend starts from it with a factor of 0.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe<T>& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    return lerp(prev->value, next->value, span > 0 ? (time - prev->time) / span : 1.0f);
}

// glm::mix is an overloaded template and cannot be passed on by its bare name; this wrapper picks
// the one version that sample needs.
Vec3 lerpVec3(const Vec3& a, const Vec3& b, float t) { return glm::mix(a, b, t); }

} // namespace

std::optional<Vec3> AnimationClip::samplePosition(float time) const { return sample(position, time, lerpVec3); }
// The angles are blended before the conversion to a quaternion. Halfway between keys 0 and 360
// this gives 180 degrees, whereas blending quaternions would see two equal orientations and not
// turn at all.
std::optional<Quat> AnimationClip::sampleRotation(float time) const {
    const auto degrees = sample(rotation, time, lerpVec3);
    if (!degrees) return std::nullopt;
    return euler(*degrees);
}
std::optional<Vec3> AnimationClip::sampleScale(float time) const { return sample(scale, time, lerpVec3); }

namespace {

using Json = nlohmann::json;

// Beyond these a looping clip with events would have to fire more passes a frame than anyone sees.
constexpr float kMaxSpeed = 100;
// Together with kMaxSpeed this bounds the work: at speed 100 a frame of 1/60 s covers about 1.67 s
// of clip, which is about 1667 passes of a 0.001 s loop.
constexpr float kMinLoopLength = 0.001f;

// Reads the JSON tree; the first problem stops the reading and names its JSON path.
class ControllerReader {
public:
    // Stays empty until the first failure.
    std::string error;

    // Returns false so that a check can report and leave in one statement. Only the first message
    // is kept: an inner method names the exact spot, and a caller that fails again on the way up
    // cannot overwrite it.
    bool fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = "ANIMATOR: " + (path.empty() ? std::string("/") : path) + ": " + what;
        return false;
    }

    bool number(const Json& j, const std::string& path, float& out) {
        if (!j.is_number()) return fail(path, "expected a number");
        out = j.get<float>();
        // A number such as 1e39 fits a double but becomes infinite as a float, and an infinite
        // time or length would spoil the comparisons and blends made with it.
        if (!std::isfinite(out)) return fail(path, "expected a number within float range (about ±3.4e38)");
        return true;
    }

    // On failure out may already hold the components read before the bad one; that does no harm,
    // since the whole reading stops.
    bool vec3(const Json& j, const std::string& path, Vec3& out) {
        if (!j.is_array() || j.size() != 3) return fail(path, "expected [x, y, z]");
        for (int i = 0; i < 3; ++i)
            if (!number(j[i], path + "/" + std::to_string(i), out[i])) return false;
        return true;
    }

    // Appends the keys of one channel to out. readValue converts a key's value to T and reports
    // its own errors, so this method only deals with the list and the times.
    template <class T, class ReadValue>
    bool keys(const Json& j, const std::string& path, std::vector<Keyframe<T>>& out, ReadValue readValue) {
        if (!j.is_array()) return fail(path, "expected a list of keys { \"time\": t, \"value\": v }");
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const Json& k = j[i];
            if (!k.is_object() || !k.contains("time") || !k.contains("value"))
                return fail(at, "expected { \"time\": t, \"value\": v }");
            Keyframe<T> key;
            if (!number(k["time"], at + "/time", key.time) || !readValue(k["value"], at + "/value", key.value))
                return false;
            if (key.time < 0) return fail(at + "/time", "a key cannot lie before the clip's start");
            // Keys out of order are refused, not sorted, and equal times count as out of order: 0,
            // 1, 1 fails at index 2. So two neighbouring keys always have a time span above 0 to
            // divide by.
            if (!out.empty() && key.time <= out.back().time) return fail(at + "/time", "keys must be in increasing time");
            out.push_back(key);
        }
        return true;
    }

    bool argument(const Json& j, const std::string& path, Value& out) {
        // The integer test must come before the general number test, which is true for integers
        // too: 3 stays an integer while 3.0 becomes a double. A null argument leaves out
        // untouched, the same as giving no argument.
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<long long>();
        else if (j.is_number()) out = j.get<double>();
        else if (j.is_string()) out = j.get<std::string>();
        else if (!j.is_null()) return fail(path, "expected a boolean, number or text argument");
        return true;
    }

    bool events(const Json& j, const std::string& path, std::vector<AnimationEvent>& out) {
        if (!j.is_array()) return fail(path, "expected a list of events { \"time\": t, \"operation\": name }");
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const Json& e = j[i];
            if (!e.is_object()) return fail(at, "expected { \"time\": t, \"operation\": name }");
            AnimationEvent event;
            // When number() has already failed, its message stands and the one given here is
            // ignored; this one shows when the time is missing.
            if (!e.contains("time") || !number(e["time"], at + "/time", event.time)) return fail(at + "/time", "expected a number");
            if (event.time < 0) return fail(at + "/time", "an event cannot lie before the clip's start");
            if (!e.contains("operation") || !e["operation"].is_string() || e["operation"].get<std::string>().empty())
                return fail(at + "/operation", "expected an operation name");
            event.operation = e["operation"].get<std::string>();
            if (e.contains("argument") && !argument(e["argument"], at + "/argument", event.argument)) return false;
            out.push_back(std::move(event));
        }
        // The JSON may list events in any order. The stable sort keeps events of equal time in
        // their listed order: 0.5, 0.2, 0.5 becomes 0.2 and then the two at 0.5 as written.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        return true;
    }

    // Reads the keys one by one and leaves the checks that combine several of them for after the
    // loop. items() goes through the keys by name, so events are read before the length they are
    // compared with.
    bool clip(const Json& j, const std::string& path, AnimationClip& out) {
        if (!j.is_object()) return fail(path, "expected a clip object");
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + key;
            bool ok = true;
            if (key == "length") ok = number(value, at, out.length);
            else if (key == "loop") ok = value.is_boolean() ? (out.loop = value.get<bool>(), true) : fail(at, "expected true or false");
            else if (key == "position") ok = keys(value, at, out.position, [this](const Json& v, const std::string& p, Vec3& o) { return vec3(v, p, o); });
            else if (key == "scale") ok = keys(value, at, out.scale, [this](const Json& v, const std::string& p, Vec3& o) { return vec3(v, p, o); });
            else if (key == "rotation") ok = keys(value, at, out.rotation, [this](const Json& v, const std::string& p, Vec3& o) { return vec3(v, p, o); });
            else if (key == "events") ok = events(value, at, out.events);
            else ok = fail(at, "unknown key (length, loop, position, rotation, scale, events)");
            if (!ok) return false;
        }
        // Keys are in increasing time, so the last key of a channel is its latest: a position
        // track ending at 1 s and a rotation track ending at 2.5 s give 2.5. Events do not count,
        // so a clip with events but no keys gets length 0.
        if (!j.contains("length")) {
            for (const auto* track : {&out.position, &out.rotation, &out.scale})
                if (!track->empty()) out.length = std::max(out.length, track->back().time);
        }
        if (out.length < 0) return fail(path + "/length", "a clip cannot be shorter than 0 seconds");
        // A length of exactly 0 is accepted even with loop set; only tiny lengths above 0 are
        // refused.
        if (out.loop && out.length > 0 && out.length < kMinLoopLength)
            return fail(path + "/length", "a looping clip must last at least 0.001 s");
        // An event exactly at the length is accepted. This must wait until the length is final,
        // whether written or derived.
        for (size_t i = 0; i < out.events.size(); ++i)
            if (out.events[i].time > out.length)
                return fail(path + "/events", "event '" + out.events[i].operation + "' lies after the clip's end (" +
                                                  std::to_string(out.length) + " s) and would never fire");
        return true;
    }

    // Needs the complete name map and the parameters already stored in c, since both kinds of name
    // are checked here.
    bool transition(const Json& j, const std::string& path, const std::map<std::string, size_t>& stateIndex,
                    const AnimatorController& c, AnimatorTransition& out) {
        if (!j.is_object()) return fail(path, "expected { \"to\": state, \"conditions\": {...}, \"exitTime\": t }");
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + key;
            if (key == "to") {
                if (!value.is_string()) return fail(at, "expected a state name");
                const auto it = stateIndex.find(value.get<std::string>());
                if (it == stateIndex.end()) return fail(at, "no state named '" + value.get<std::string>() + "'");
                // The target is kept as an index, so the order of the controller's states must not
                // change after reading.
                out.target = it->second;
            } else if (key == "conditions") {
                if (!value.is_object()) return fail(at, "expected { \"parameter\": true or false, ... }");
                for (const auto& [name, wanted] : value.items()) {
                    if (!c.findParameter(name)) return fail(at + "/" + name, "no parameter named '" + name + "'");
                    if (!wanted.is_boolean()) return fail(at + "/" + name, "expected true or false");
                    out.conditions.push_back({name, wanted.get<bool>()});
                }
            } else if (key == "exitTime") {
                float t = 0;
                if (!number(value, at, t)) return false;
                // A value above 1 is allowed and asks for more than one pass: 2.5 means two and a
                // half passes of a looping clip.
                if (t < 0) return fail(at, "expected a fraction of the clip of 0 or more");
                out.exitTime = t;
            } else {
                return fail(at, "unknown key (to, conditions, exitTime)");
            }
        }
        // An absent key never enters the loop, so it is checked here. Otherwise target would keep
        // its 0 and the transition would quietly lead to the first state.
        if (!j.contains("to")) return fail(path + "/to", "expected a state name");
        // without either the transition would fire on every frame
        if (out.conditions.empty() && !out.exitTime) return fail(path, "a transition needs conditions or an exitTime");
        return true;
    }

    // fail() returns a bool, so the returns here use the comma operator to report the problem and
    // then yield a null pointer.
    std::shared_ptr<AnimatorController> controller(const Json& j) {
        if (!j.is_object()) return fail("", "expected an object"), nullptr;
        // Refusing unknown keys turns a misspelled defaultState into an error instead of a silent
        // fall back to the first state.
        for (const auto& [key, value] : j.items())
            if (key != "parameters" && key != "states" && key != "defaultState")
                return fail("/" + key, "unknown key (parameters, defaultState, states)"), nullptr;
        auto c = std::make_shared<AnimatorController>();
        if (j.contains("parameters")) {
            const Json& params = j["parameters"];
            if (!params.is_object()) return fail("/parameters", "expected { \"name\": default boolean, ... }"), nullptr;
            for (const auto& [name, value] : params.items()) {
                if (!value.is_boolean()) return fail("/parameters/" + name, "expected true or false"), nullptr;
                c->parameters.push_back({name, value.get<bool>()});
            }
        }
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            return fail("/states", "expected a list of at least one state"), nullptr;
        const Json& states = j["states"];
        // names first, so that transitions may lead to states listed later
        std::map<std::string, size_t> stateIndex;
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = "/states/" + std::to_string(i);
            if (!states[i].is_object() || !states[i].contains("name") || !states[i]["name"].is_string())
                return fail(at + "/name", "expected a state name"), nullptr;
            const std::string name = states[i]["name"].get<std::string>();
            // emplace does not insert a name that is already there, which is how a duplicate
            // shows. Two states of one name would leave transitions to it ambiguous.
            if (!stateIndex.emplace(name, i).second) return fail(at + "/name", "a second state named '" + name + "'"), nullptr;
            // The position in c->states equals the position in the JSON list; the name map and the
            // second pass both rely on that. A state with nothing but a name is valid: speed 1, an
            // empty clip and no transitions.
            c->states.push_back({name, {}, 1, {}});
        }
        // The second pass adds no states, so the reference to the state stays valid while its clip
        // and transitions are filled.
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = "/states/" + std::to_string(i);
            AnimatorState& state = c->states[i];
            for (const auto& [key, value] : states[i].items()) {
                const std::string field = at + "/" + key;
                if (key == "name") continue;
                if (key == "speed") {
                    if (!number(value, field, state.speed)) return nullptr;
                    if (state.speed < 0 || state.speed > kMaxSpeed)
                        return fail(field, "expected a speed from 0 to " + std::to_string(static_cast<int>(kMaxSpeed))), nullptr;
                } else if (key == "clip") {
                    if (!clip(value, field, state.clip)) return nullptr;
                } else if (key == "transitions") {
                    if (!value.is_array()) return fail(field, "expected a list of transitions"), nullptr;
                    for (size_t t = 0; t < value.size(); ++t) {
                        AnimatorTransition tr;
                        if (!transition(value[t], field + "/" + std::to_string(t), stateIndex, *c, tr)) return nullptr;
                        state.transitions.push_back(std::move(tr));
                    }
                } else {
                    return fail(field, "unknown key (name, speed, clip, transitions)"), nullptr;
                }
            }
        }
        if (j.contains("defaultState")) {
            const Json& d = j["defaultState"];
            // The type is tested first because reading a string from another JSON type throws.
            // Without this key defaultState keeps its 0.
            if (!d.is_string() || !stateIndex.count(d.get<std::string>()))
                return fail("/defaultState", "expected the name of one of the states"), nullptr;
            c->defaultState = stateIndex[d.get<std::string>()];
        }
        return c;
    }
};

} // namespace

// Fails in two stages, bad JSON and then a bad controller, with the same prefix on both messages.
// error is written only on failure, so callers should test the returned pointer.
std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view text, std::string& error) {
    Json j;
    if (std::string why; !parseJsonText(text, j, why)) {
        error = "ANIMATOR: not valid JSON: " + why;
        return nullptr;
    }
    ControllerReader reader;
    auto controller = reader.controller(j);
    if (!controller) error = reader.error;
    return controller;
}

} // namespace ds
