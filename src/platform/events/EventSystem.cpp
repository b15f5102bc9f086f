/*
 * Polls the input once per frame and turns it into pointer events for game objects. update()
 * compares each finger or the mouse with the entries in pointers_ and calls press(), move() or
 * release() for it. press() casts a ray and fixes the objects that take the down, click and drag
 * events; move() and release() cast again but keep sending to those stored objects. Handlers may
 * change the scene, so events go out through dispatch() with copies of the event data and Ref
 * targets instead of references into pointers_.
 */
#include "platform/events/EventSystem.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/SceneRaycaster.h"
#include "platform/events/UiRaycaster.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <vector>

namespace ds {

namespace {

EventSystem* g_current = nullptr;
// Stays null until a UI registers its caster, so each use here checks it first; this code doesn't
// delete it.
UiRaycaster* g_uiRaycaster = nullptr;

// Hands the event to every enabled component of target implementing Handler.
template <class Handler, class Call>
void dispatch(const Ref<GameObject>& target, const char* what, Call call) {
    GameObject* go = target.get();
    if (!go) return;
    // The receivers are gathered as Refs before the first call, because a handler that adds or
    // removes components would upset a loop running over go->components() itself.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
    for (const Ref<Component>& c : receivers) {
        // an earlier handler may have disabled or destroyed this one
        if (!c || !c->isActiveAndEnabled()) continue;
        Engine::guarded(c.get(), what, [&] { call(*dynamic_cast<Handler*>(c.get())); });
    }
}

// The nearest object taking any of the drag events; it receives all three.
GameObject* findDragTarget(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (EventSystem::handles<DragBeginHandler>(go) || EventSystem::handles<DraggingHandler>(go) ||
            EventSystem::handles<DragEndHandler>(go))
            return &t->gameObject();
    }
    return nullptr;
}

} // namespace

// previous_ takes the old g_current in the initialiser list, before the body overwrites it, so
// that the destructor can put it back.
EventSystem::EventSystem(Engine& engine) : engine_(&engine), previous_(g_current) {
    g_current = this;
    hookId_ = engine.addHook(FramePhase::PointerEvents, [this] { update(); });
}

EventSystem::~EventSystem() {
    // The hook's lambda holds this, so it has to go before the object does.
    engine_->removeHook(hookId_);
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::setUiRaycaster(UiRaycaster* raycaster) { g_uiRaycaster = raycaster; }

PointerHit EventSystem::raycastUi(Vec2 p) { return g_uiRaycaster ? g_uiRaycaster->raycast(p) : PointerHit{}; }

PointerHit EventSystem::raycastScene(Vec2 p) {
    std::vector<SceneRaycaster*> casters;
    if (Engine* engine = Engine::currentOrNull())
        engine->scene().forEachObject(
            [&](GameObject& go) {
                if (auto* r = go.getComponent<SceneRaycaster>(); r && r->isActiveAndEnabled()) casters.push_back(r);
            },
            false);
    // The first hit is taken whatever its depth, as best is still empty. Say one caster hits at
    // camera depth 0, distance 2, and another at depth 1, distance 8: the second wins on depth.
    // With both at depth 0, the one at distance 2 wins.
    PointerHit best;
    float bestDepth = 0;
    for (SceneRaycaster* r : casters) {
        auto hit = r->raycast(p);
        if (!hit) continue;
        const float depth = hit->camera->depth;
        // the camera drawn last is in front; among equals, the nearer hit
        if (!best || depth > bestDepth || (depth == bestDepth && hit->distance < best.distance)) {
            best = *hit;
            bestDepth = depth;
        }
    }
    return best;
}

PointerHit EventSystem::raycast(Vec2 p) const {
    if (PointerHit ui = raycastUi(p)) return ui;
    return raycastScene(p);
}

void EventSystem::update() {
    // Layouts are brought up to date first, so that this frame's UI raycasts test elements where
    // they now stand.
    if (g_uiRaycaster) g_uiRaycaster->refreshLayout();
    const Input& in = Input::current();
    std::vector<int> live;
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches()) {
            live.push_back(t.fingerId);
            const bool known = pointers_.contains(t.fingerId);
            switch (t.phase) {
            case TouchPhase::Began: press(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger first seen in mid-touch, for example one already down when this system
                // was created, is treated as pressed where it is now.
                if (!known) press(t.fingerId, t.position);
                else move(t.fingerId, t.position, t.deltaPosition);
                break;
            case TouchPhase::Ended: if (known) release(t.fingerId, t.position, true); break;
            case TouchPhase::Canceled: if (known) release(t.fingerId, t.position, false); break;
            }
        }
    } else {
        // Reached only without touches. The mouse has no phases, so its step follows from held
        // against known: held and unknown is a press, held and known a move, known but not held a
        // release.
        const Vec2 pos = in.mousePosition();
        const bool held = in.mouseButton(kLeftMouseButton);
        const bool known = pointers_.contains(kMousePointerId);
        if (held && !known) press(kMousePointerId, pos);
        else if (held) move(kMousePointerId, pos, pos - lastMousePosition_);
        else if (known) release(kMousePointerId, pos, true);
        if (held) live.push_back(kMousePointerId);
        lastMousePosition_ = pos;
    }
    // a pointer that vanished without an end (the input was replaced, a touch took over the mouse)
    std::vector<int> stale;
    // Ids are collected first because release() erases from pointers_, which would break this
    // loop. A held mouse is such a case when a finger lands: the touch branch doesn't list it as
    // live, so it is released without a click.
    for (const auto& [id, p] : pointers_)
        if (std::find(live.begin(), live.end(), id) == live.end()) stale.push_back(id);
    for (int id : stale) release(id, pointers_[id].data.position, false);
    if (in.mouseScrollDelta() != Vec2(0)) scroll(in.mousePosition(), in.mouseScrollDelta());
}

// A scroll is complete in one frame, so it never enters pointers_; its target is looked up afresh
// each time.
void EventSystem::scroll(Vec2 position, Vec2 notches) {
    PointerEventData data;
    data.position = data.pressPosition = position;
    data.scrollDelta = notches;
    data.hit = data.pressHit = raycast(position);
    const Ref<GameObject> target(findHandler<ScrollHandler>(data.hit.object.get()));
    dispatch<ScrollHandler>(target, "onScroll", [&](ScrollHandler& h) { h.onScroll(data); });
}

void EventSystem::press(int id, Vec2 position) {
    Pointer p;
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = position;
    p.data.hit = p.data.pressHit = raycast(position);
    GameObject* over = p.data.hit.object.get();
    // Each kind of event finds its own target, so a press on one element can send the down to that
    // element and the drag to a parent.
    p.downTarget = findHandler<PointerDownHandler>(over);
    p.clickTarget = findHandler<PointerClickHandler>(over);
    p.dragTarget = findDragTarget(over);
    // The copies are taken before p is moved from, and the pointer is stored before any handler
    // runs.
    const PointerEventData data = p.data;
    const Ref<GameObject> downTarget = p.downTarget;
    pointers_[id] = std::move(p);
    dispatch<PointerDownHandler>(downTarget, "onPointerDown", [&](PointerDownHandler& h) { h.onPointerDown(data); });
}

void EventSystem::move(int id, Vec2 position, Vec2 delta) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.data.position = position;
    p.data.delta = delta;
    p.data.hit = raycast(position);
    // The distance is measured from the press, not from the last frame, so a slow drag counts too.
    // From (100, 100) to (106, 108) is exactly 10 pixels and begins a drag. Without a drag target
    // no drag begins, and the press can still end as a click however far it strayed.
    const bool begins = !p.data.dragging && p.dragTarget && glm::length(position - p.data.pressPosition) >= kDragThreshold;
    if (begins) {
        p.data.dragging = true;
        // a drag taken by another object ends the press as a tap
        if (p.clickTarget != p.dragTarget) p.clickTarget = nullptr;
    }
    const PointerEventData data = p.data;
    const Ref<GameObject> dragTarget = p.dragTarget;
    if (begins) dispatch<DragBeginHandler>(dragTarget, "onDragBegin", [&](DragBeginHandler& h) { h.onDragBegin(data); });
    // data was copied after dragging was set, so the frame that begins a drag sends onDragBegin
    // and then onDrag, if the pointer moved.
    if (data.dragging && delta != Vec2(0))
        dispatch<DraggingHandler>(dragTarget, "onDrag", [&](DraggingHandler& h) { h.onDrag(data); });
}

void EventSystem::release(int id, Vec2 position, bool allowClick) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // The pointer leaves the map before any handler runs, so the next press with this id starts
    // afresh.
    Pointer p = std::move(it->second);
    pointers_.erase(it);
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.hit = raycast(position);
    const PointerEventData& data = p.data;
    dispatch<PointerUpHandler>(p.downTarget, "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(data); });
    // The click handler is searched for again from the object now under the pointer and must be
    // the one found at the press. Pressing a button's label and releasing on its icon still
    // clicks, as both lead up to the button.
    if (allowClick && p.clickTarget && findHandler<PointerClickHandler>(data.hit.object.get()) == p.clickTarget.get())
        dispatch<PointerClickHandler>(p.clickTarget, "onPointerClick", [&](PointerClickHandler& h) { h.onPointerClick(data); });
    // Cancelled releases reach this as well, so a drag target also learns of a drag that was cut
    // short.
    if (data.dragging) dispatch<DragEndHandler>(p.dragTarget, "onDragEnd", [&](DragEndHandler& h) { h.onDragEnd(data); });
}

void registerEventTypes(TypeRegistry& r) { registerSceneRaycaster(r); }

} // namespace ds
