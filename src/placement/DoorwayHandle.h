#pragma once
// One of the four handles of the doorway marking: a finger drags it onto a corner of the opening
// in the photo. It hands its drags to the marking, which moves it and solves the camera.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/PointerEvents.h"

namespace ds {

class DoorwayMarking;
class TypeRegistry;

class DoorwayHandle : public Component, public PointerDownHandler, public DragBeginHandler, public DraggingHandler,
                      public DragEndHandler, public PointerUpHandler {
public:
    Ref<DoorwayMarking> marking;
    int corner = 0; // 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left

protected:
    void onPointerDown(const PointerEventData& event) override; // the magnifier shows at once
    void onDragBegin(const PointerEventData& event) override;
    void onDrag(const PointerEventData& event) override;
    void onDragEnd(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;

private:
    // runtime state
    Vec2 grip_{0}; // the handle's centre less the finger, on the screen: the handle does not jump under it
};

void registerDoorwayHandle(TypeRegistry& registry);

} // namespace ds
