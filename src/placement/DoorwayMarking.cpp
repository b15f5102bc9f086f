/*
 * Edits a working copy of the doorway's marks and hands each change to the photo's doorway to
 * solve. Handles and buttons alike change marks_ and then call tryMarks, which takes the solved
 * marks back or stores the message of a refusal, and refreshes the texts. Corners are held as
 * fractions of the photo's size; they reach the handles through screen pixels and then canvas
 * units. open() has to come first, as it loads the marks that the edits start from and that
 * cancel() compares against and restores.
 */
#include "placement/DoorwayMarking.h"

#include "catalogue/DoorSize.h"
#include "placement/ARManager.h"
#include "placement/PhotoDoorway.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/input/Input.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Culture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ds {

namespace {

Vec2 screenSize() { return {float(Input::current().screenWidth()), float(Input::current().screenHeight())}; }

void setText(Label* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

// Rounds to whole millimetres, so 211.5 cm gives 2115; the texts and the size steps both go
// through it.
int millimetres(float centimetres) { return int(std::lround(centimetres * 10)); }

} // namespace

// Null for a corner outside 0 to 3; moveHandle relies on this check before it indexes the corners.
RectTransform* DoorwayMarking::handle(int corner) const {
    switch (corner) {
    case 0: return bottomLeft.get();
    case 1: return bottomRight.get();
    case 2: return topRight.get();
    case 3: return topLeft.get();
    default: return nullptr;
    }
}

Vec2 DoorwayMarking::handleScreenPoint(int corner) const {
    if (corner < 0 || corner > 3 || !photoDoorway) return Vec2(0);
    const std::shared_ptr<Texture> photo = photoDoorway->photo();
    if (!photo) return Vec2(0);
    return photoDoorway->photoToScreen(marks_.corners[corner] * Vec2(float(photo->width()), float(photo->height())));
}

// Anchors at zero make the position count from the parent's corner, in canvas units: screen pixels
// divided by the scale, whose lower bound prevents a division by zero. The screen size is stored
// before the canvas test, so onLateUpdate does not call again each frame when there is no canvas.
void DoorwayMarking::placeHandles() {
    screenSize_ = screenSize();
    if (!canvas) return;
    const float scale = std::max(canvas->scaleFactor(), 1e-6f);
    for (int i = 0; i < 4; ++i)
        if (RectTransform* h = handle(i)) {
            h->setAnchorMin(Vec2(0));
            h->setAnchorMax(Vec2(0));
            h->setAnchoredPosition(handleScreenPoint(i) / scale);
        }
}

void DoorwayMarking::open() {
    if (!requireSet(*this, &DoorwayMarking::photoDoorway)) return;
    if (!photoDoorway->hasDoorway()) {
        logWarning("PHOTO: the room is not a photo; there is no doorway to mark", this);
        return;
    }
    gameObject().setActive(true);
    showRoomControls(false);
    if (magnifier) magnifier->gameObject().setActive(false);
    message_.clear();
    // Both copies start equal; edits touch only marks_. This must precede placeHandles and
    // showTexts, which read marks_.
    marks_ = opened_ = photoDoorway->marks(); // the defaults until it is marked
    openedMarked_ = photoDoorway->isMarked();
    if (arManager && arManager->mode() != ARMode::Photo) arManager->setModePhoto();
    placeHandles();
    showTexts();
}

void DoorwayMarking::close() {
    if (photoDoorway) photoDoorway->keepMarks();
    if (magnifier) magnifier->gameObject().setActive(false);
    showRoomControls(true);
    gameObject().setActive(false);
}

// Compares the marks held by the photo's doorway, not marks_, so corners that were refused do not
// count as a change by themselves. Marks that were the user's are solved again; defaults are
// forgotten instead, so that they do not become marks of the user.
void DoorwayMarking::cancel() {
    if (photoDoorway && photoDoorway->marks() != opened_) {
        if (openedMarked_) photoDoorway->tryMarks(opened_);
        else photoDoorway->forgetMarks();
    }
    close();
}

void DoorwayMarking::showRoomControls(bool shown) {
    if (roomBar) roomBar->setActive(shown);
    if (doorTools) doorTools->setActive(shown);
}

// An empty message means the marks solved. After a refusal marks_ stays as the user left it, so
// the handles and texts keep showing the attempt.
void DoorwayMarking::tryMarks(bool keep) {
    if (!photoDoorway) return;
    message_ = photoDoorway->tryMarks(marks_, keep);
    if (message_.empty()) marks_ = photoDoorway->marks(); // with the light read around the new corners
    showTexts();
}

// Rounding after the step keeps the width on whole millimetres: 93.04 + 1 becomes 940 mm, so 94
// cm. The clamp comes last and holds the result within the limits.
void DoorwayMarking::changeWidth(float centimetres) {
    marks_.widthCm = std::clamp(float(millimetres(marks_.widthCm + centimetres)) / 10, kMinOpeningCm, kMaxOpeningCm);
    tryMarks();
}

void DoorwayMarking::changeHeight(float centimetres) {
    marks_.heightCm = std::clamp(float(millimetres(marks_.heightCm + centimetres)) / 10, kMinOpeningCm, kMaxOpeningCm);
    tryMarks();
}

// Snaps to steps of 0.05 so that repeated presses do not gather rounding error: 1.0 + 0.07 gives
// 21.4, rounded to 21, so 1.05.
void DoorwayMarking::changeBrightness(float step) {
    marks_.lightFromPhoto = false;
    marks_.brightness = std::clamp(std::round((marks_.brightness + step) * 20) / 20, 0.5f, 1.5f);
    tryMarks();
}

void DoorwayMarking::changeWarmth(float step) {
    marks_.lightFromPhoto = false;
    marks_.warmth = std::clamp(std::round((marks_.warmth + step) * 10) / 10, -1.0f, 1.0f);
    tryMarks();
}

// The point is clamped to the screen first, so handle, mark and magnifier all use the same
// reachable position. The solve runs with keep off; dropHandle keeps the marks once the corner is
// let go.
void DoorwayMarking::moveHandle(int corner, Vec2 screenPoint) {
    RectTransform* h = handle(corner);
    if (!h || !photoDoorway || !canvas) return;
    const std::shared_ptr<Texture> photo = photoDoorway->photo();
    if (!photo) return;
    const Vec2 at = glm::clamp(screenPoint, Vec2(0), screenSize());
    const float scale = std::max(canvas->scaleFactor(), 1e-6f);
    h->setAnchoredPosition(at / scale);
    marks_.corners[corner] = photoDoorway->screenToPhoto(at) / Vec2(float(photo->width()), float(photo->height()));
    showMagnifier(at);
    tryMarks(false);
}

// The last move is made only while the magnifier shows; otherwise the corner stays where the
// previous move put it.
void DoorwayMarking::dropHandle(int corner, Vec2 screenPoint) {
    if (magnifier && magnifier->gameObject().activeSelf()) moveHandle(corner, screenPoint);
    if (magnifier) magnifier->gameObject().setActive(false);
    if (photoDoorway) photoDoorway->keepMarks();
}

// The part of the photo shown is the difference of two mapped points, which cancels any fixed
// offset and leaves a size. At magnification 3, a magnifier 300 pixels wide shows what lies under
// 100 screen pixels.
void DoorwayMarking::showMagnifier(Vec2 at) {
    if (!magnifier || !magnifierImage || !canvas) return;
    const std::shared_ptr<Texture> photo = photoDoorway->photo();
    if (!photo) return;
    const float scale = std::max(canvas->scaleFactor(), 1e-6f);
    magnifier->gameObject().setActive(true);
    magnifier->setAnchorMin(Vec2(0));
    magnifier->setAnchorMax(Vec2(0));
    const Vec2 size = magnifier->rect().size();
    const Vec2 room = screenSize() / scale;
    // above the finger, which hides the point itself; below it near the top of the screen
    Vec2 centre = at / scale + Vec2(0, magnifierLift);
    // With a lift of 220, a height of 300 and a screen 1000 units high, a finger at 800 would put
    // the top edge at 1170, so the centre goes to 580 instead.
    if (centre.y + size.y / 2 > room.y) centre.y = at.y / scale - magnifierLift;
    // The inner max keeps the upper bound from falling below the lower one on a screen narrower
    // than the magnifier, which std::clamp does not allow.
    centre.x = std::clamp(centre.x, size.x / 2, std::max(size.x / 2, room.x - size.x / 2));
    magnifier->setAnchoredPosition(centre);
    // the photo's pixels under a square of the magnifier's size shrunk by the magnification
    const Vec2 span = photoDoorway->screenToPhoto(size * scale / magnification) - photoDoorway->screenToPhoto(Vec2(0));
    const Vec2 middle = photoDoorway->screenToPhoto(at);
    auto sprite = Sprite::fromTexture(photo, "magnified photo");
    sprite->rect = Rect{middle.x - span.x / 2, middle.y - span.y / 2, span.x, span.y};
    magnifierImage->sprite = sprite;
}

void DoorwayMarking::showTexts() {
    setText(widthText.get(), "B " + centimetresText(millimetres(marks_.widthCm)) + " cm");
    setText(heightText.get(), "H " + centimetresText(millimetres(marks_.heightCm)) + " cm");
    setText(lightText.get(), "Licht " + std::to_string(int(std::lround(marks_.brightness * 100))) + " %");
    const Culture& culture = Culture::current();
    setText(warmthText.get(), "Warmte " + std::string(marks_.warmth > 0 ? "+" : "") + culture.formatNumber(marks_.warmth, 1));
    std::string message = message_;
    if (message.empty() && photoDoorway && photoDoorway->solve()) {
        const RectangleCameraSolve& solve = *photoDoorway->solve();
        // Measured from the camera to half the opening's height above the origin, in metres: 211.5
        // cm / 200 is 1.0575 m.
        const float distance = glm::length(solve.position - Vec3(0, marks_.heightCm / 200, 0));
        message = centimetresText(millimetres(marks_.widthCm)) + " × " + centimetresText(millimetres(marks_.heightCm)) +
                  " cm op " + culture.formatNumber(distance, 1) + " m";
    }
    setText(messageText.get(), message);
}

// placeHandles stores the new size, so this runs once for each change of the screen.
void DoorwayMarking::onLateUpdate() {
    if (screenSize() != screenSize_) placeHandles();
}

// References without Required may stay unset: the bars and the magnifier are tested before use,
// and setText ignores a null label.
void registerDoorwayMarking(TypeRegistry& r) {
    r.add<DoorwayMarking>("DoorwayMarking")
        .field("photoDoorway", &DoorwayMarking::photoDoorway, Required)
        .field("arManager", &DoorwayMarking::arManager, Required)
        .field("canvas", &DoorwayMarking::canvas, Required)
        .field("roomBar", &DoorwayMarking::roomBar)
        .field("doorTools", &DoorwayMarking::doorTools)
        .field("bottomLeft", &DoorwayMarking::bottomLeft, Required)
        .field("bottomRight", &DoorwayMarking::bottomRight, Required)
        .field("topRight", &DoorwayMarking::topRight, Required)
        .field("topLeft", &DoorwayMarking::topLeft, Required)
        .field("magnifier", &DoorwayMarking::magnifier)
        .field("magnifierImage", &DoorwayMarking::magnifierImage)
        .field("widthText", &DoorwayMarking::widthText)
        .field("heightText", &DoorwayMarking::heightText)
        .field("lightText", &DoorwayMarking::lightText)
        .field("warmthText", &DoorwayMarking::warmthText)
        .field("messageText", &DoorwayMarking::messageText)
        .field("magnification", &DoorwayMarking::magnification)
        .field("magnifierLift", &DoorwayMarking::magnifierLift)
        .operation("open", &DoorwayMarking::open)
        .operation("close", &DoorwayMarking::close)
        .operation("cancel", &DoorwayMarking::cancel)
        .operation("changeWidth", &DoorwayMarking::changeWidth)
        .operation("changeHeight", &DoorwayMarking::changeHeight)
        .operation("changeBrightness", &DoorwayMarking::changeBrightness)
        .operation("changeWarmth", &DoorwayMarking::changeWarmth);
}

} // namespace ds
