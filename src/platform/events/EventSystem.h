#pragma once
// Turns each frame's touches (or the left mouse button when no finger is down) into pointer events:
// down, up, click, drag begin, drag, drag end; and the mouse wheel into scroll events at the mouse. What lies under a pointer is found UI first (the
// topmost hittable element in draw order); only where no UI element is, 3D objects with colliders
// through the scene ray casters. An event goes to the nearest object, from the hit one up through
// its parents, with an enabled component handling it.
#include "platform/events/PointerEvents.h"

#include <map>

namespace ds {

class Component;
class Engine;
class TypeRegistry;
class UiRaycaster;

class EventSystem {
public:
    // Becomes the current event system and runs at engine's pointer-event phase. Must not outlive it.
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current(); // null when none is running

    void update(); // one frame of pointer events; the engine calls it

    // What lies under a screen point: a UI element, else a 3D object, else nothing.
    PointerHit raycast(Vec2 screenPoint) const;
    static PointerHit raycastUi(Vec2 screenPoint); // none while no UI raycaster is set
    static PointerHit raycastScene(Vec2 screenPoint);
    // The UI's caster, kept for the program's life; the UI sets it whenever a canvas is enabled.
    static void setUiRaycaster(UiRaycaster* raycaster);

    // The nearest object from `from` up through its parents with an enabled component implementing
    // Handler; null when none.
    template <class Handler> static GameObject* findHandler(GameObject* from);
    template <class Handler> static bool handles(const GameObject& object); // an enabled component does

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> downTarget, clickTarget, dragTarget;
    };

    void press(int id, Vec2 position);
    void move(int id, Vec2 position, Vec2 delta);
    void release(int id, Vec2 position, bool allowClick);
    void scroll(Vec2 position, Vec2 notches);

    Engine* engine_;
    int hookId_ = 0;
    EventSystem* previous_ = nullptr;
    std::map<int, Pointer> pointers_;
    Vec2 lastMousePosition_{0, 0};
};

void registerEventTypes(TypeRegistry& r);

} // namespace ds

#include "platform/core/GameObject.h"

namespace ds {
template <class Handler> bool EventSystem::handles(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}
template <class Handler> GameObject* EventSystem::findHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (handles<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}
} // namespace ds
