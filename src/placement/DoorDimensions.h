#pragma once
// "Maten": dimension lines at the door in the room, in centimetres: the leaf's width above it, its
// height beside it, and above those the width of the wall opening its frame needs, labelled with
// both sides of that opening. The lines are thin bars made under `lines`, in door space; each tag
// (a box with a label in it) stands on the screen at the middle of its line.
#include "catalogue/DoorSize.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <array>
#include <memory>
#include <string>

namespace ds {

class Camera;
class Canvas;
class DoorOpening;
class Material;
class RectTransform;
class Transform;
class TypeRegistry;

class DoorDimensions : public Component {
public:
    Ref<DoorOpening> door;     // the size comes from it
    Ref<GameObject> lines;     // holds the bars; shown with the labels
    Ref<Camera> camera;        // the labels follow the lines through it
    Ref<Canvas> canvas;        // the labels' canvas, for its scale
    Ref<RectTransform> widthTag; // on full-screen parents: placed from their lower left corner
    Ref<RectTransform> heightTag;
    Ref<RectTransform> openingTag;
    std::shared_ptr<Material> lineMaterial;

    void toggle(); // bound to "Maten"
    void show(bool shown);
    void hide() { show(false); }
    bool isShown() const { return shown_; }

    // The labels' texts for the door's current size: "83 cm", "211,5 cm", "muuropening 90,6 × 215,3 cm".
    std::string widthText() const;
    std::string heightText() const;
    std::string openingText() const;

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    void layOut();
    // The tag on the screen at the local point, at most fromTop canvas units below the top.
    void place(RectTransform* tag, const Vec3& local, const std::string& text, float fromTop) const;

    // runtime state
    enum Bar { Width, Height, Opening, WidthEnds, HeightEnds, OpeningEnds, BarCount = 9 };
    std::array<Ref<Transform>, BarCount> bars_;
    bool shown_ = false;
    DoorSize laidOut_{0, 0};
};

void registerDoorDimensions(TypeRegistry& registry);

} // namespace ds
