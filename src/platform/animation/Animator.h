#pragma once
// Plays an AnimatorController on its own object: each frame the current state's clip advances, its
// events call operations on the object's components, transitions follow the boolean parameters and
// the clip sets the local pose. A disabled Animator keeps its state, time and parameters: it
// neither advances nor fires events until enabled again.
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace ds {

class AnimatorController;
struct AnimationClip;
class TypeRegistry;

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller; // none: the object is left alone

    // Switches to the state now and plays it from its start (also when it is the current one).
    // An unknown name logs a warning and changes nothing.
    void play(const std::string& stateName);
    // Sets a boolean parameter; an unknown name logs a warning.
    void setBool(const std::string& parameter, bool value);
    bool getBool(const std::string& parameter) const; // false when unknown

    const std::string& currentStateName() const; // empty without a controller
    double stateTime() const { return time_; }   // seconds played in the current state, at its speed
    // Passes of the current clip played: 1 at the end of the first pass. A clip without length
    // counts as played once it has had one frame.
    double normalizedTime() const;

protected:
    void onUpdate() override;

private:
    bool bound() const { return bound_ == controller; }
    bool playing() const; // bound to a controller that has states
    void bindController(); // restarts from the controller's defaults when it changed
    void enter(size_t state);
    void advance(double seconds);
    void fireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    void transition(); // the first transition of the state that may fire, at most one a frame
    void applyPose() const;

    // runtime state, rebuilt from the controller's defaults whenever the controller changes
    std::shared_ptr<const AnimatorController> bound_;
    std::vector<bool> values_;
    size_t state_ = 0;
    double time_ = 0;
    bool fresh_ = true;    // entered and not yet advanced: events at time 0 are still due
    unsigned entries_ = 0; // counts state entries, to notice an event that switched state
};

void registerAnimator(TypeRegistry& r);

} // namespace ds
