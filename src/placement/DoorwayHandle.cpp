/*
 * Passes one corner's presses and drags to the marking as screen points. The offset taken at
 * pointer down is added to each later position, so the press must come before the drag.
 */
#include "placement/DoorwayHandle.h"

#include "placement/DoorwayMarking.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void DoorwayHandle::onPointerDown(const PointerEventData& event) {
    if (!marking) return;
    grip_ = marking->handleScreenPoint(corner) - event.position;
    marking->moveHandle(corner, event.position + grip_);
}

void DoorwayHandle::onDragBegin(const PointerEventData& event) {
    if (marking) marking->moveHandle(corner, event.position + grip_);
}

void DoorwayHandle::onDrag(const PointerEventData& event) {
    if (marking) marking->moveHandle(corner, event.position + grip_);
}

void DoorwayHandle::onDragEnd(const PointerEventData& event) {
    if (marking) marking->dropHandle(corner, event.position + grip_);
}

// A press released without dragging is dropped here; after a drag onDragEnd does it, so the corner
// is not dropped from both.
void DoorwayHandle::onPointerUp(const PointerEventData& event) {
    if (marking && !event.dragging) marking->dropHandle(corner, event.position + grip_);
}

void registerDoorwayHandle(TypeRegistry& r) {
    r.add<DoorwayHandle>("DoorwayHandle")
        .field("marking", &DoorwayHandle::marking, Required)
        .field("corner", &DoorwayHandle::corner);
}

} // namespace ds
