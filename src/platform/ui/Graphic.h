#pragma once
// Base of the UI elements that draw into a canvas rectangle (images, labels). UI world space is
// screen space: the canvas places its rectangles in screen pixels, origin at the lower-left corner.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <optional>

namespace ds {

class Canvas;
class TypeRegistry;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true; // whether it takes pointer events (and keeps them from what lies below)

    RectTransform* rectTransform() const; // null when the object has a plain transform
    Canvas* canvas() const;                // the nearest canvas on or above the object

    std::array<Vec2, 4> screenCorners() const; // lower-left, upper-left, upper-right, lower-right
    Rect screenRect() const;                    // the box around the corners
    // The area enclosing scroll views leave visible, in screen pixels (zero-sized when nothing is);
    // none when nothing clips it.
    std::optional<Rect> clipRect() const;
    // A raycast target, active and enabled, containing the point within its visible area.
    bool isHitAt(Vec2 screenPoint) const;

protected:
    Graphic() = default;
};

// Screen-pixel box around a rectangle layout's corners.
Rect screenRectOf(const RectTransform& rect);
// What enclosing scroll views leave visible of an object in a canvas, as Graphic::clipRect.
std::optional<Rect> clipRectOf(const Transform& object);
std::optional<Rect> intersect(const Rect& a, const Rect& b); // none when they do not overlap

void registerGraphic(TypeRegistry& r);

} // namespace ds
