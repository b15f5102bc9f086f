#pragma once
// A viewport onto a larger content rectangle that the user drags, vertically and/or horizontally,
// or scrolls with the mouse wheel (a view that scrolls only sideways takes the wheel's turns too).
// Scrolling moves the content's position; a drag never pulls the content's edges inside the
// viewport, and content smaller than the viewport stays at its top-left. The content's subtree is
// clipped to the viewport when drawn and hit.
#include "platform/core/Component.h"
#include "platform/events/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace ds {

class TypeRegistry;

class ScrollView : public Component,
                   public DragBeginHandler,
                   public DraggingHandler,
                   public DragEndHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // none: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 120; // screen pixels per wheel notch

    RectTransform* viewportRect() const;
    Rect viewportScreenRect() const;
    // Moves the content back so that it covers the viewport along the scrolling axes.
    void clampContent();
    // Moves the content the least along the scrolling axes that shows the whole of item (a
    // rectangle below the content) in the viewport, or its leading part when it is larger.
    void scrollIntoView(const RectTransform& item);

    void onDragBegin(const PointerEventData& event) override;
    void onDrag(const PointerEventData& event) override;
    void onDragEnd(const PointerEventData& event) override;
    void onScroll(const PointerEventData& event) override;

private:
    Vec3 contentStart_{0, 0, 0};
    Vec2 pointerStart_{0, 0};
    bool dragging_ = false;
};

void registerScrollView(TypeRegistry& r);

} // namespace ds
