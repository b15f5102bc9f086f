/*
 * Plays the states of an AnimatorController on one object. While playing, an update binds the
 * controller if needed, moves the state's time on, sends the events passed on the way, takes at
 * most one transition and writes the clip's pose to the Transform. Event handlers may call play()
 * or swap the controller in the middle of this; the entry counter raised by enter() is how the
 * running update notices a new state.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>

namespace ds {

namespace {
const std::string kNoState;
constexpr double kMaxPassesPerFrame = 64; // a frame after a long stall replays at most this many loops
} // namespace

void Animator::bindController() {
    if (bound()) return;
    bound_ = controller;
    values_.clear();
    if (!bound_) return;
    // values_ runs parallel to the parameters by index, and is filled before the check for states,
    // so parameters can be set on a controller without any.
    for (const auto& p : bound_->parameters) values_.push_back(p.defaultValue);
    if (bound_->states.empty()) {
        logError("ANIMATOR: controller '" + bound_->name + "' has no states", this);
        return;
    }
    enter(bound_->defaultState < bound_->states.size() ? bound_->defaultState : 0);
}

bool Animator::playing() const { return bound_ && !bound_->states.empty(); }

void Animator::enter(size_t state) {
    state_ = state;
    time_ = 0;
    // Lets the next advance() count events at time 0, which the open lower end of its window would
    // miss.
    fresh_ = true;
    // Counts re-entry of the same state too, which comparing state_ would not show.
    ++entries_;
}

void Animator::play(const std::string& stateName) {
    bindController();
    const auto index = playing() ? bound_->stateIndex(stateName) : std::nullopt;
    if (!index) {
        logWarning("ANIMATOR: state '" + stateName + "' does not exist" +
                       (bound_ ? " in controller '" + bound_->name + "'" : std::string(" (no controller)")),
                   this);
        return;
    }
    enter(*index);
}

void Animator::setBool(const std::string& parameter, bool value) {
    bindController();
    if (bound_)
        for (size_t i = 0; i < bound_->parameters.size(); ++i)
            if (bound_->parameters[i].name == parameter) {
                values_[i] = value;
                return;
            }
    logWarning("ANIMATOR: parameter '" + parameter + "' does not exist", this);
}

bool Animator::getBool(const std::string& parameter) const {
    // Being const it cannot bind, so before binding it answers with the controller's defaults.
    const AnimatorController* c = bound() ? bound_.get() : controller.get();
    if (!c) return false;
    for (size_t i = 0; i < c->parameters.size(); ++i)
        if (c->parameters[i].name == parameter) return bound() ? values_[i] : c->parameters[i].defaultValue;
    return false;
}

const std::string& Animator::currentStateName() const {
    if (!controller || controller->states.empty()) return kNoState;
    const size_t state = bound() ? state_ : controller->defaultState;
    return state < controller->states.size() ? controller->states[state].name : kNoState;
}

double Animator::normalizedTime() const {
    if (!bound() || !playing()) return 0;
    const float length = bound_->states[state_].clip.length;
    if (length > 0) return time_ / length;
    // A clip without length counts as unplayed until its first advance and as finished after, so
    // an exit time of 1 can be met.
    return fresh_ ? 0 : 1;
}

void Animator::onUpdate() {
    bindController();
    if (!playing()) return;
    advance(Engine::current().clock().deltaTime());
}

void Animator::advance(double seconds) {
    const unsigned entry = entries_;
    const AnimatorState& state = bound_->states[state_];
    const double from = time_;
    const double to = time_ + seconds * state.speed;
    const bool includeFrom = fresh_;
    // Stored before events fire: a handler that calls play() sets time_ to 0, and a later write
    // would undo that.
    time_ = to;
    fresh_ = false;
    fireEvents(state.clip, from, to, includeFrom);
    // an event may have switched the state, the controller, or turned the Animator off
    if (entry == entries_ && bound() && playing() && isActiveAndEnabled()) transition();
    // After a transition this shows the new state's pose at time 0 in the same frame.
    if (bound() && playing()) applyPose();
}

void Animator::fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    if (clip.events.empty()) return;
    const unsigned entry = entries_;
    const std::shared_ptr<const AnimatorController> keepAlive = bound_; // clip lives in it
    // Times are cumulative: a looping clip's event at t fires at t, t + length, t + 2 length, ...
    const bool loops = clip.loop && clip.length > 0;
    const double length = clip.length;
    double firstPass = 0, lastPass = 0;
    if (loops) {
        // With length 2, from 3.9 and to 4.3 the passes are 0 to 2; an event at 0.2 then falls at
        // 0.2, 2.2 and 4.2, and only the last is sent.
        firstPass = std::floor(from / length) - 1; // the pass before holds events at its end
        lastPass = std::floor(to / length);
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerFrame);
        firstPass = std::max(firstPass, 0.0);
    }
    // counted in whole steps: past 2^53 adding one to a double pass number no longer changes it,
    // and times that overflowed give no passes at all
    const double span = lastPass - firstPass;
    // Without looping both pass numbers are 0, which gives one pass.
    const long long passes = span >= 0 && span <= kMaxPassesPerFrame ? static_cast<long long>(span) + 1 : 0;
    for (long long k = 0; k < passes; ++k)
        for (const AnimationEvent& event : clip.events) {
            const double at = (firstPass + static_cast<double>(k)) * length + event.time;
            const bool due = (includeFrom ? at >= from : at > from) && at <= to;
            if (!due) continue;
            gameObject().sendMessage(event.operation, event.argument, true);
            if (entry != entries_ || !bound() || !isActiveAndEnabled()) return;
        }
}

void Animator::transition() {
    const AnimatorState& state = bound_->states[state_];
    // The first transition in list order that holds and has a valid target wins; one with neither
    // exit time nor conditions holds at once.
    for (const AnimatorTransition& t : state.transitions) {
        bool holds = !t.exitTime || normalizedTime() >= *t.exitTime;
        for (const AnimatorCondition& c : t.conditions) holds = holds && getBool(c.parameter) == c.value;
        if (holds && t.target < bound_->states.size()) {
            enter(t.target);
            return;
        }
    }
}

void Animator::applyPose() const {
    const AnimationClip& clip = bound_->states[state_].clip;
    double clipTime = time_;
    // Time 5 in a looping clip of length 2 samples at 1; without looping it holds the end at 2.
    if (clip.loop && clip.length > 0) clipTime = std::fmod(time_, clip.length);
    else clipTime = std::min<double>(time_, clip.length);
    const auto t = static_cast<float>(clipTime);
    Transform& tr = transform();
    // An empty sample leaves that part of the Transform untouched.
    if (auto p = clip.samplePosition(t)) tr.setLocalPosition(*p);
    if (auto r = clip.sampleRotation(t)) tr.setLocalRotation(*r);
    if (auto s = clip.sampleScale(t)) tr.setLocalScale(*s);
}

void registerAnimator(TypeRegistry& r) {
    r.add<Animator>("Animator").field("controller", &Animator::controller).operation("play", &Animator::play);
}

} // namespace ds
