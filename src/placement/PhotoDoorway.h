#pragma once
// The door drawn into the room's photo. From the doorway marked in the photo (PhotoMarks) the
// camera that took it is solved; the AR camera then sees as that camera did: its field of view is
// the photo's as the photo is fitted on the screen, and the spot (a child of the camera, where
// ARManager's photo mode puts the door) is the opening's bottom centre, the wall's surface in the
// marked plane. The door's light takes the marks' brightness and warmth while it is shown.
//
// Marks that do not solve (three corners in a line, crossed) are refused with a message (refusalText);
// the door keeps the last marks that did.
#include "platform/camera/RectangleCameraSolve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/image/Bitmap.h"
#include "platform/image/PhotoMarks.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ds {

class Camera;
class DoorSizeChoice;
class Light;
class Texture;
class Transform;
class TypeRegistry;
class WallPlacement;

class PhotoDoorway : public Component {
public:
    Ref<Camera> arCamera;              // its RoomBackground shows the photo; its field of view follows the photo while shown
    Ref<Transform> spot;               // a child of arCamera: the opening, the door's place in the photo
    Ref<Light> light;                  // the door's light
    Ref<WallPlacement> wallPlacement;  // shows the door's frame while the door is in the photo
    Ref<DoorSizeChoice> doorSizeChoice; // the chosen door's size: the opening's until the photo is marked

    // The photo the room shows; null: the simulated room.
    std::shared_ptr<Texture> photo() const;
    // The photo's marks put the door in it. A photo not marked yet has an opening of the chosen
    // door's size, upright in its middle, until it is.
    bool isSolved() const { return solved_.has_value(); }
    // The same for the room's photo as it is now: a photo chosen since is read first.
    bool hasDoorway();
    bool isMarked() const { return marked_; } // the user's marks, not the defaults
    const PhotoMarks& marks() const { return marks_; } // the last that solved
    const RectangleCameraSolve* solve() const { return solved_ ? &*solved_ : nullptr; }

    // Tries marks on the photo: when the camera solves they become the photo's (kept beside its
    // file) and the door stands in them. Returns the message of a refusal, empty when they solved.
    // Not kept yet (a corner still being dragged): keepMarks() keeps them when it is let go.
    std::string tryMarks(const PhotoMarks& marks, bool keep = true);
    void keepMarks(); // the user's marks the door stands in, kept beside the photo if they are not yet
    void forgetMarks(); // not marked again: the defaults, and nothing kept beside the photo
    // The light the photo has around the marked opening: brightness and warmth for the door.
    std::pair<float, float> lightAround(const PhotoCorners& corners) const;

    // Between the photo's pixels (lower-left origin) and the screen's, as the photo is fitted on it.
    Vec2 photoToScreen(Vec2 photoPixel) const;
    Vec2 screenToPhoto(Vec2 screenPoint) const;
    // The door's place seen on the screen: the opening's corners through the AR camera, in the
    // order of PhotoCorners; where the door's front corners are drawn.
    std::array<Vec2, 4> openingOnScreen() const;

    // ARManager's photo mode: the camera, light and frame follow the photo while shown.
    void show(bool shown);
    bool isShown() const { return shown_; }

protected:
    void onLateUpdate() override;
    void onDisable() override;

private:
    void readPhoto(); // the marks of the photo the room shows now
    void place();     // camera and spot from the solve, for the screen as it is
    void applyLight(bool photoLight);
    PhotoMarks defaultMarks() const;
    enum class MarksFrom { Defaults, Kept, User }; // the user's are kept beside the photo
    std::string solve(const PhotoMarks& marks, MarksFrom from, bool keep = true);

    // runtime state
    std::weak_ptr<Texture> photo_; // the photo the marks are of
    std::string photoPath_;        // its file; empty: a photo without one (marks kept in memory only)
    PhotoMarks marks_;
    std::optional<RectangleCameraSolve> solved_;
    bool marked_ = false;
    bool unkept_ = false;          // the user's marks the door stands in are not beside the photo yet
    Bitmap small_;                 // the photo at a small size, to read its light from
    bool shown_ = false;
    std::pair<int, int> placedOn_{0, 0}; // the screen the camera was last fitted to
    float sceneFieldOfView_ = 0;   // the camera's own, given back when the photo is left
    struct LightAsSet {
        Color color, ambient;
        float intensity = 1;
    };
    std::optional<LightAsSet> sceneLight_;
};

// What the user is told about refused corners.
std::string refusalText(RectangleRefusal refusal);

void registerPhotoDoorway(TypeRegistry& registry);

} // namespace ds
