#pragma once
// What a pointer event carries, and the handler interfaces a component implements to receive
// pointer events. The event system hands each event to the nearest object, from the one under the
// pointer up through its parents, with an enabled component implementing that event's interface.
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ds {

class Camera;
class GameObject;

inline constexpr int kMousePointerId = -1; // the left mouse button; touches use their finger id
inline constexpr int kFirstFingerId = 0;   // the finger that touched first; later ones count up
inline constexpr float kDragThreshold = 10; // pixels from the press before a drag begins

// What lies under a screen point: a UI element or a 3D object with a collider.
struct PointerHit {
    Ref<GameObject> object;        // none when nothing was hit
    bool isUi = false;
    Vec3 worldPosition{0, 0, 0};   // the hit point on the collider (3D hits only)
    Vec3 worldNormal{0, 0, 0};
    float distance = 0;            // from the camera (3D hits only)
    Ref<Camera> camera;            // the event camera of a 3D hit
    explicit operator bool() const { return object.get() != nullptr; }
};

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position{0, 0};      // screen pixels, origin at the lower-left corner
    Vec2 delta{0, 0};         // movement since the previous frame
    Vec2 pressPosition{0, 0}; // where the pointer went down
    bool dragging = false;
    Vec2 scrollDelta{0, 0};   // a scroll event's wheel notches (Input::mouseScrollDelta)
    PointerHit hit;           // what is under the pointer now
    PointerHit pressHit;      // what was under it when it went down
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& event) = 0; // on the object that got the down
};

// Up over the object that received the down, unless another object took the pointer as a drag.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& event) = 0;
};

// Once the pointer has moved kDragThreshold pixels from its press.
class DragBeginHandler {
public:
    virtual ~DragBeginHandler() = default;
    virtual void onDragBegin(const PointerEventData& event) = 0;
};

// Each frame the dragged pointer moves, starting with the frame the drag began.
class DraggingHandler {
public:
    virtual ~DraggingHandler() = default;
    virtual void onDrag(const PointerEventData& event) = 0;
};

class DragEndHandler {
public:
    virtual ~DragEndHandler() = default;
    virtual void onDragEnd(const PointerEventData& event) = 0;
};

// The mouse wheel turned over the object, in the frame it turned.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEventData& event) = 0;
};

} // namespace ds
