#pragma once
// A rectangle layout: a transform whose position and size follow anchors in the parent's rectangle.
// localPosition stays the stored pose, so local position and anchored position always agree.
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"

#include <array>
#include <functional>
#include <optional>

namespace ds {

class TypeRegistry;

class RectTransform : public Transform {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    // What the rectangle adds to the span of its anchors. Until set: 0 along an axis whose anchors
    // are apart, so a stretched rectangle spans them exactly, and 100 along an axis where they meet.
    Vec2 sizeDelta() const;
    Vec2 anchoredPosition() const; // pivot relative to the anchors' reference point
    // Setters that change this rectangle keep the children's anchored positions.
    void setAnchorMin(const Vec2& v);
    void setAnchorMax(const Vec2& v);
    void setPivot(const Vec2& v);
    void setSizeDelta(const Vec2& v);
    void setAnchoredPosition(const Vec2& v);

    Rect rect() const;       // in local space, relative to the pivot
    Rect parentRect() const; // the parent's rectangle, or an empty one at the origin
    std::array<Vec3, 4> worldCorners() const; // lower-left, upper-left, upper-right, lower-right

private:
    Vec2 anchorReference() const; // where the pivot sits when anchoredPosition is zero
    Vec2 anchorReferenceIn(const Rect& parentRect) const;
    void changeKeepingChildren(const std::function<void()>& change);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    std::optional<Vec2> sizeDelta_; // unset: see sizeDelta()
};

// In the order scene values are set: the anchored position is measured from the anchors and size.
void registerRectTransform(TypeRegistry& r);

} // namespace ds
