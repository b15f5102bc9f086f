#pragma once
// Slides its rectangle (and everything in it) up from below the screen's edge each time it is
// shown, easing out, over `seconds` of frame time. Only the drawing moves: taps, layout and checks
// meet the rectangle at its place, so a tap right after showing lands on the target it is going to
// be, and a fixed-step run draws the same frames every time. Shown as its scene starts, it stands.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ds {

class Transform;
class TypeRegistry;

class SlideIn : public Component {
public:
    float seconds = 0.25f; // 0: no motion

    bool isMoving() const { return moving_; }
    // How far from its place the drawing is now, in whole screen pixels (0 once it has arrived).
    Vec2 drawOffset() const;
    // What the slides around a transform (it included) add to where it is drawn.
    static Vec2 drawOffsetOf(const Transform& object);

protected:
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void setMoving(bool moving);

    float elapsed_ = 0;   // since shown
    bool moving_ = false; // shown less than `seconds` ago
    static inline int movingCount_ = 0; // slides under way, so that nothing is looked up while none is
};

void registerSlideIn(TypeRegistry& r);

} // namespace ds
