/*
 * Turns pointer events into selection changes and announcements. pointerDown records where a press
 * began, and pointerClick measures from there to tell a tap from a drag; a tap flips isSelected,
 * applies the visuals and the drop request, starts the timed doorIsTapped flag and then tells the
 * listeners. The drag methods announce nothing unless the door is selected, and blockDrag holds
 * the first finger back after another one has moved. setSelectedState changes the flag alone, so
 * handleSelectionState must follow wherever the visuals are to change too.
 */
#include "placement/ObjectSelectHandler.h"

#include "placement/DropHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/text/FloatChars.h"

#include <cmath>

namespace ds {

namespace {
constexpr float kTapSlop = 10; // pixels between down and click before it is no longer a tap

std::string numberText(float value) {
    char buffer[32];
    const auto end = floatToChars(buffer, buffer + sizeof buffer, value).ptr;
    // The text ends where floatToChars stopped writing; no terminating zero is relied on.
    return std::string(buffer, end);
}
} // namespace

ObjectSelectHandler::OnObjectClicked ObjectSelectHandler::onObjectClicked;
ObjectSelectHandler::OnDragBegin ObjectSelectHandler::onDragBegin;
ObjectSelectHandler::OnDragging ObjectSelectHandler::onDragging;
ObjectSelectHandler::OnDragEnd ObjectSelectHandler::onDragEnd;

// The lists are static and outlive the component instances, so handlers added by one fixture would
// otherwise still be there for the next.
void ObjectSelectHandler::resetNotifications() {
    onObjectClicked.clear();
    onDragBegin.clear();
    onDragging.clear();
    onDragEnd.clear();
}

void ObjectSelectHandler::handleSelectionState() {
    setActiveRef(*this, &ObjectSelectHandler::selectedViewObjectRing, isSelected);
    if (isSelected && requireSet(*this, &ObjectSelectHandler::animator)) animator->play("Floating");
    setActiveRef(*this, &ObjectSelectHandler::shadowBlob, !isSelected);
    if (requireSet(*this, &ObjectSelectHandler::dropHandler)) dropHandler->shouldDrop = !isSelected;
}

void ObjectSelectHandler::toggleByTap() {
    setSelectedState(!isSelected);
    handleSelectionState();
    startRoutine(doorTapped());
}

void ObjectSelectHandler::activateDoor() { toggleByTap(); }

void ObjectSelectHandler::setSelected() {
    setSelectedState(!isSelected);
    handleSelectionState();
}

// Unlike the toggles, this gives the same result when repeated: on an unselected door it still
// hides the ring, shows the blob and sets shouldDrop.
void ObjectSelectHandler::deselect() {
    setSelectedState(false);
    handleSelectionState();
}

Routine ObjectSelectHandler::doorTapped() {
    doorIsTapped = true;
    co_await waitSeconds(1);
    doorIsTapped = false;
}

void ObjectSelectHandler::onDisable() { setSelectedState(false); }

void ObjectSelectHandler::pointerDown(const PointerEventData& event) { pointerDownPosition = event.position; }

void ObjectSelectHandler::pointerClick(const PointerEventData& event) {
    const float distance = glm::length(event.position - pointerDownPosition);
    logInfo(numberText(distance)); // a tap is no warning: the distance is for whoever reads the log
    // The limit itself is no longer a tap: a click 6 pixels across and 8 up from the press is
    // exactly 10 away and is ignored.
    if (distance >= kTapSlop) return;
    toggleByTap();
    // Raised after the toggle, so listeners receive the new selection state.
    onObjectClicked.raise(gameObject(), event, isSelected, *this);
}

void ObjectSelectHandler::dragBegin(const PointerEventData& event) {
    if (!isSelected) return;
    if (event.pointerId == kFirstFingerId) blockDrag = false;
    onDragBegin.raise(gameObject(), event);
}

void ObjectSelectHandler::drag(const PointerEventData& event) {
    if (!isSelected) return;
    // a second finger pinches or twists: the drag waits until the first finger moves alone again
    if (event.pointerId > kFirstFingerId) {
        blockDrag = true;
        return;
    }
    if (event.pointerId == kMousePointerId && blockDrag) return;
    if (event.pointerId == kFirstFingerId && blockDrag) {
        // dragBegin clears blockDrag and raises onDragBegin with the present position; this
        // movement is not announced as dragging, and the next one is measured by listeners from
        // the new start.
        dragBegin(event); // restart from here, so the door does not jump
        return;
    }
    const Input& input = Input::current();
    if (input.touchCount() == 1 || input.mouseButtonDown(kLeftMouseButton)) onDragging.raise(gameObject(), event);
}

void ObjectSelectHandler::dragEnd(const PointerEventData& event) {
    if (isSelected) onDragEnd.raise(gameObject(), event);
}

void ObjectSelectHandler::onLateUpdate() {
    if (!isSelected || twistLocked) return;
    Quat rotation = transform().rotation();
    const float twist = twistDelta();
    // NaN also compares unequal to 0, hence the separate test: one NaN written here would be read
    // back as the rotation in the next frame and stay. Multiplying on the right turns about the
    // door's own axis.
    if (twist != 0 && !std::isnan(twist)) rotation = rotation * angleAxis(-twist, Vec3(0, 1, 0));
    transform().setRotation(rotation);
}

void registerObjectSelectHandler(TypeRegistry& r) {
    r.add<ObjectSelectHandler>("ObjectSelectHandler")
        .field("selectedViewObjectRing", &ObjectSelectHandler::selectedViewObjectRing, Required)
        .field("shadowBlob", &ObjectSelectHandler::shadowBlob, Required)
        .field("animator", &ObjectSelectHandler::animator, Required)
        .field("dropHandler", &ObjectSelectHandler::dropHandler, Required)
        .field("doorIsTapped", &ObjectSelectHandler::doorIsTapped)
        .property("selected", &ObjectSelectHandler::selected, &ObjectSelectHandler::setSelectedState)
        .operation("activateDoor", &ObjectSelectHandler::activateDoor)
        .operation("setSelected", &ObjectSelectHandler::setSelected)
        .operation("deselect", &ObjectSelectHandler::deselect);
}

} // namespace ds
