#include "placement/DoorDimensions.h"

#include "catalogue/DoorSize.h"
#include "placement/DoorFrameSizes.h"
#include "placement/DoorOpening.h"
#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/input/Input.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ds {

namespace {
constexpr float kThick = 0.008f;     // a line's thickness
constexpr float kTick = 0.06f;       // the length of the marks at a line's ends
constexpr float kAbove = 0.10f;      // the width line above the architrave
constexpr float kBeside = 0.10f;     // the height line beside it
constexpr float kInFront = -0.06f;   // in front of the wall, so no trim hides them
constexpr float kAboveWidth = 0.16f; // the opening's line above the leaf's
constexpr float kClearAbove = 360;   // canvas units a tag keeps from the top: the room's bar and buttons
constexpr float kClearBelow = 420;   // and from the bottom: the placement menus
constexpr float kTagPitch = 80;      // between tags stacked at the top

int millimetres(float metres) { return int(std::lround(metres * 1000)); }
} // namespace

std::string DoorDimensions::widthText() const { return centimetresText(sizeOf(door).width) + " cm"; }
std::string DoorDimensions::heightText() const { return centimetresText(sizeOf(door).height) + " cm"; }
std::string DoorDimensions::openingText() const {
    const Vec2 opening = frameSizesFor(sizeOf(door)).wallOpening();
    return "muuropening " + doorSizeText({millimetres(opening.x), millimetres(opening.y)});
}

void DoorDimensions::onStart() {
    requireSet(*this, &DoorDimensions::door);
    if (requireSet(*this, &DoorDimensions::lines)) {
        const std::shared_ptr<Mesh> box = makeBoxMesh(Vec3(1));
        for (Ref<Transform>& bar : bars_) {
            GameObject* o = GameObject::create("DimensionLine");
            o->transform().setParent(&lines->transform(), false);
            o->setLayer(lines->layer());
            auto* renderer = o->addComponent<MeshRenderer>();
            renderer->mesh = box;
            renderer->materials = {lineMaterial};
            bar = &o->transform();
        }
    }
    show(false);
}

void DoorDimensions::toggle() { show(!shown_); }

void DoorDimensions::show(bool shown) {
    shown_ = shown;
    setActiveRef(*this, &DoorDimensions::lines, shown);
    for (Ref<RectTransform> DoorDimensions::*tag : {&DoorDimensions::widthTag, &DoorDimensions::heightTag, &DoorDimensions::openingTag})
        setActiveRef(*this, tag, shown);
    if (shown) onLateUpdate();
}

void DoorDimensions::layOut() {
    const DoorSize size = sizeOf(door);
    laidOut_ = size;
    const DoorFrameSizes f = frameSizesFor(size);
    const float w = f.leafWidth, h = f.leafHeight, ow = f.wallOpening().x;
    const float top = f.architraveOuter().y + kAbove, side = f.architraveOuter().x / 2 + kBeside, over = top + kAboveWidth;
    struct Box {
        Vec3 centre, size;
    };
    const Box boxes[BarCount] = {
        {{0, top, kInFront}, {w, kThick, kThick}},
        {{side, h / 2, kInFront}, {kThick, h, kThick}},
        {{0, over, kInFront}, {ow, kThick, kThick}},
        {{-w / 2, top, kInFront}, {kThick, kTick, kThick}},
        {{w / 2, top, kInFront}, {kThick, kTick, kThick}},
        {{side, 0, kInFront}, {kTick, kThick, kThick}},
        {{side, h, kInFront}, {kTick, kThick, kThick}},
        {{-ow / 2, over, kInFront}, {kThick, kTick, kThick}},
        {{ow / 2, over, kInFront}, {kThick, kTick, kThick}},
    };
    for (int i = 0; i < BarCount; ++i)
        if (Transform* t = bars_[size_t(i)].get()) {
            t->setLocalPosition(boxes[i].centre);
            t->setLocalScale(boxes[i].size);
        }
}

void DoorDimensions::place(RectTransform* tag, const Vec3& local, const std::string& text, float fromTop) const {
    if (!tag) return;
    if (Label* label = tag->gameObject().getComponentInChildren<Label>(true); label && label->text != text) label->text = text;
    if (!camera || !canvas) return;
    const Vec3 screen = camera->worldToScreenPoint(transform().transformPoint(local));
    if (screen.z <= 0) return; // behind the camera
    const float scale = std::max(canvas->scaleFactor(), 1e-6f);
    const Vec2 room = Vec2(float(Input::current().screenWidth()), float(Input::current().screenHeight())) / scale;
    const Vec2 half = tag->rect().size() / 2.0f;
    // on the screen, and clear of the bars at the top and the bottom
    const Vec2 at(std::clamp(screen.x / scale, half.x, std::max(half.x, room.x - half.x)),
                  std::clamp(screen.y / scale, kClearBelow, std::max(kClearBelow, room.y - fromTop)));
    tag->setAnchorMin(Vec2(0));
    tag->setAnchorMax(Vec2(0));
    tag->setAnchoredPosition(at);
}

void DoorDimensions::onLateUpdate() {
    if (!shown_) return;
    const DoorSize size = sizeOf(door);
    if (!(size == laidOut_)) layOut();
    const DoorFrameSizes f = frameSizesFor(size);
    const float top = f.architraveOuter().y + kAbove, side = f.architraveOuter().x / 2 + kBeside;
    // the tags sit on their lines, which they interrupt as drawn dimensions do
    // kept under the top bar, the leaf's width under the opening's as their lines are
    place(widthTag.get(), {0, top, kInFront}, widthText(), kClearAbove + kTagPitch);
    place(heightTag.get(), {side, f.leafHeight / 2, kInFront}, heightText(), kClearAbove);
    place(openingTag.get(), {0, top + kAboveWidth, kInFront}, openingText(), kClearAbove);
}

void registerDoorDimensions(TypeRegistry& r) {
    r.add<DoorDimensions>("DoorDimensions")
        .field("door", &DoorDimensions::door, Required)
        .field("lines", &DoorDimensions::lines, Required)
        .field("camera", &DoorDimensions::camera)
        .field("canvas", &DoorDimensions::canvas)
        .field("widthTag", &DoorDimensions::widthTag)
        .field("heightTag", &DoorDimensions::heightTag)
        .field("openingTag", &DoorDimensions::openingTag)
        .field("lineMaterial", &DoorDimensions::lineMaterial)
        .operation("toggle", &DoorDimensions::toggle)
        .operation("hide", &DoorDimensions::hide);
}

} // namespace ds
