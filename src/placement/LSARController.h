#pragma once
// The tool controller of the fallback arrangement: keeps the current tool, follows the pointer
// while it is held, projecting it onto a collider plane, and remembers the targets' pose from
// before its first frame so that exit() can put them back. While a tool is chosen and the pointer
// held, move slides moveTarget with the pointer over the plane, rotate turns rotateTarget about
// its vertical axis and scale resizes scaleTarget within the pinch limits; with two fingers down no
// tool acts (they pinch).
#include "placement/LSARMode.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class Camera;
class Collider;
class TypeRegistry;

class LSARController : public Component {
public:
    Ref<GameObject> moveTarget;   // local position stored and restored
    Ref<GameObject> rotateTarget; // local rotation stored and restored
    Ref<GameObject> scaleTarget;  // local scale stored and restored
    Ref<Collider> colliderPlane;  // the pointer is projected onto it
    Ref<Camera> LSARCamera;       // the pointer rays start here
    float scaleSpeed = 0.01f;  // scale change per pixel of upward pointer movement
    float rotateSpeed = 0.01f; // radians of turn per pixel of sideways pointer movement
    float moveSpeed = 0.01f;   // 0.01 follows the pointer over the plane exactly; twice that, twice as far

    void exit();  // puts the stored pose back on the targets; the tool stays
    void reset(); // the targets return to their pose from before the first frame
    // Chooses a tool by name in any letter case; an unknown name is reported and changes nothing.
    void setMode(const std::string& newMode);
    void setMode(LSARMode newMode); // also ends a drag in progress

    LSARMode mode() const { return currentMode; }

protected:
    void onStart() override;   // touches act as the mouse; the pose is stored; missing references told once
    void onUpdate() override;
    void onDisable() override; // no tool, no drag

private:
    // runtime state
    LSARMode currentMode = LSARMode::placing;
    Vec3 position{0, 0, 0};
    Vec3 scale{1, 1, 1};
    Quat rotation{1, 0, 0, 0};
    bool hasInited = false;
    bool dragging = false; // the left mouse button (or a touch) is held
    Vec2 mousePosition{0, 0};
    Vec2 lastMousePosition{0, 0};
    Vec3 mouse3DPosition{0, 0, 0};
    Vec3 lastMouse3DPosition{0, 0, 0};
    bool mouse3DHit = false, lastMouse3DHit = false; // whether those samples met the plane

    void enter();
    // Where the pointer's ray meets the plane; the zero vector when it misses.
    Vec3 getMouse3DPosition();
    void applyStoredPose();
    void doMoveMode();
    void doRotateMode();
    void doScaleMode();
};

void registerLSARController(TypeRegistry& registry);

} // namespace ds
