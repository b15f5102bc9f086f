#pragma once
// Selection of the placed door: a tap toggles it (ring shown, shadow blob hidden, floating
// animation; released: the drop request raised), drags of a selected door are filtered by finger
// and announced, and a two-finger twist turns it about its own vertical axis. Clicks and drags
// are announced through four process-wide notifications, which DragHandler listens to.
#include "placement/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/events/PointerEvents.h"

#include <map>
#include <memory>
#include <vector>

namespace ds {

class Animator;
class DropHandler;
class Material;
class MeshRenderer;
class TypeRegistry;

// Takes the pointer events of the object under names of its own, so that the notifications of
// ObjectSelectHandler can carry the platform's handler names.
class SelectablePointerEvents : public Component, public PointerDownHandler, public PointerClickHandler,
                                public DragBeginHandler, public DraggingHandler, public DragEndHandler {
protected:
    virtual void pointerDown(const PointerEventData& event) = 0;
    virtual void pointerClick(const PointerEventData& event) = 0;
    virtual void dragBegin(const PointerEventData& event) = 0;
    virtual void drag(const PointerEventData& event) = 0;
    virtual void dragEnd(const PointerEventData& event) = 0;

private:
    void onPointerDown(const PointerEventData& event) final { pointerDown(event); }
    void onPointerClick(const PointerEventData& event) final { pointerClick(event); }
    void onDragBegin(const PointerEventData& event) final { dragBegin(event); }
    void onDrag(const PointerEventData& event) final { drag(event); }
    void onDragEnd(const PointerEventData& event) final { dragEnd(event); }
};

class ObjectSelectHandler : public SelectablePointerEvents {
public:
    // the object, the event, the selection state after the toggle, the announcing component
    using OnObjectClicked = Notification<GameObject&, const PointerEventData&, bool, ObjectSelectHandler&>;
    using OnDragBegin = Notification<GameObject&, const PointerEventData&>;
    using OnDragging = Notification<GameObject&, const PointerEventData&>;
    using OnDragEnd = Notification<GameObject&, const PointerEventData&>;

    Ref<GameObject> selectedViewObjectRing; // shown while selected
    Ref<GameObject> shadowBlob;             // shown while not selected
    Ref<Animator> animator;                 // plays "Floating" on selection
    Ref<DropHandler> dropHandler;
    bool doorIsTapped = false; // true for 1 second after each toggle by a tap or an anchoring

    static OnObjectClicked onObjectClicked; // a tap toggled the selection
    static OnDragBegin onDragBegin;
    static OnDragging onDragging; // each accepted drag movement
    static OnDragEnd onDragEnd;

    bool selected() const { return isSelected; }
    void activateDoor(); // toggles the selection as a tap does, without announcing a click
    void setSelected();  // toggles the selection
    void deselect();
    Routine doorTapped(); // raises doorIsTapped for 1 second; overlapping runs are not cancelled
    void lockTwist(bool locked) { twistLocked = locked; } // a door in a wall keeps facing the room

    static void resetNotifications(); // empties the four lists; for test fixtures

protected:
    void onDisable() override;    // not selected; the visuals stay as they are
    void onLateUpdate() override; // the twist

    void pointerDown(const PointerEventData& event) override;
    void pointerClick(const PointerEventData& event) override;
    void dragBegin(const PointerEventData& event) override;
    void drag(const PointerEventData& event) override;
    void dragEnd(const PointerEventData& event) override;

private:
    friend void registerObjectSelectHandler(TypeRegistry& registry);

    // runtime state
    std::map<const MeshRenderer*, std::vector<std::shared_ptr<Material>>> materialDataStorage; // kept empty
    std::vector<std::shared_ptr<Material>> materialStorage;                                     // kept empty
    bool isSelected = false;
    bool blockDrag = false; // a second finger dragged: the first finger's next movement restarts the drag
    bool twistLocked = false;
    Vec2 pointerDownPosition{0, 0};

    void setSelectedState(bool selected) { isSelected = selected; }
    void handleSelectionState();
    void toggleByTap();
};

void registerObjectSelectHandler(TypeRegistry& registry);

} // namespace ds
