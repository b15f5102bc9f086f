#pragma once
// Marking the doorway in the room's photo: four handles the user drags onto the opening's corners
// (a magnifier above the finger shows the photo enlarged under it), the opening's width and height
// in centimetres (the chosen door's size until the photo is marked: PhotoDoorway), and the door's light. Every
// change solves the camera at once and the door stands in the marks; marks that do not solve show
// the solve's message and the door keeps the last ones that did. What solves is kept with the photo.
//
// open() is the way in (a button in the room, or the photo just chosen); it shows this object.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/image/PhotoMarks.h"

#include <array>

namespace ds {

class ARManager;
class Canvas;
class GameObject;
class Image;
class Label;
class PhotoDoorway;
class RectTransform;
class TypeRegistry;

class DoorwayMarking : public Component {
public:
    Ref<PhotoDoorway> photoDoorway;
    Ref<ARManager> arManager;           // shows the door in the photo while marking
    Ref<Canvas> canvas;
    Ref<GameObject> roomBar;            // hidden while marking (its back and share are the room's): the marking has its own bar
    Ref<GameObject> doorTools;          // hidden while marking
    Ref<RectTransform> bottomLeft;      // the handles, in the order of the corners
    Ref<RectTransform> bottomRight;
    Ref<RectTransform> topRight;
    Ref<RectTransform> topLeft;
    Ref<RectTransform> magnifier;       // shown above the finger while a handle is held
    Ref<Image> magnifierImage;          // the photo under the finger, enlarged
    Ref<Label> widthText;               // "B 93 cm"
    Ref<Label> heightText;              // "H 211,5 cm"
    Ref<Label> lightText;               // "Licht 100 %"
    Ref<Label> warmthText;              // "Warmte 0"
    Ref<Label> messageText;             // the solved opening ("93 × 211,5 cm op 3,4 m"), or why the marks are refused
    float magnification = 3;
    float magnifierLift = 220;          // canvas units from the finger to the magnifier's centre

    void open();  // the marking on the room's photo; logged and not shown when the room is not a photo
    void close();  // done: the door stays in the last marks that solved
    void cancel(); // back: the marks as they were when the marking opened
    void changeWidth(float centimetres);
    void changeHeight(float centimetres);
    void changeBrightness(float step); // a chosen light no longer follows the photo
    void changeWarmth(float step);

    // From the handles: a corner held or moved to a screen point, and let go.
    void moveHandle(int corner, Vec2 screenPoint);
    void dropHandle(int corner, Vec2 screenPoint);
    Vec2 handleScreenPoint(int corner) const;

    const PhotoMarks& marks() const { return marks_; } // as the handles show them, solved or not

protected:
    void onLateUpdate() override; // the handles follow the photo as it is fitted on the screen

private:
    RectTransform* handle(int corner) const;
    void tryMarks(bool keep = true); // not kept while a corner is dragged
    void showTexts();
    void showMagnifier(Vec2 screenPoint);
    void placeHandles();
    void showRoomControls(bool shown);

    // runtime state
    PhotoMarks marks_;
    PhotoMarks opened_;         // as the marking found them
    bool openedMarked_ = false; // and whether they were the user's
    std::string message_;
    Vec2 screenSize_{0};
};

void registerDoorwayMarking(TypeRegistry& registry);

} // namespace ds
