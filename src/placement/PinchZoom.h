#pragma once
// Touch adjustment of an object: one moving finger slides it across the camera's screen plane,
// two fingers moving apart or together scale it in fixed steps between 0.3 and 6.
#include "placement/ScaleLimits.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class Transform;
class TypeRegistry;

class PinchZoom : public Component {
public:
    float moveSpeed = 0.01f;           // world units of slide per pixel of finger movement
    Ref<Transform> cam;                // its right and up axes steer the slide
    Ref<Transform> targetTransform;    // slid and scaled; this object when not set

protected:
    void onStart() override;
    void onUpdate() override;

private:
    // runtime state
    float scale_factor = 0.03f; // scale step per two-finger frame
    float MAXSCALE = kPinchMaxScale;
    float MIN_SCALE = kPinchMinScale;
    bool isMousePressed = false;
    Vec2 prevDist{0, 0};
    Vec2 curDist{0, 0};
    Vec2 midPoint{0, 0};
    Vec2 ScreenSize{0, 0};  // carried
    Vec3 originalPos{0, 0, 0}; // the target's local position before the first frame
    Ref<GameObject> parentObject; // carried
    static Vec3 prevPos;    // pivot of the latest scale step, shared by every instance

    void checkForMultiTouch();
    void scaleFromPosition(const Vec3& scale, const Vec3& fromPos);
};

void registerPinchZoom(TypeRegistry& registry);

} // namespace ds
