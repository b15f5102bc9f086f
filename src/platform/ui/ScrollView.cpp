#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace ds {

RectTransform* ScrollView::viewportRect() const {
    if (viewport) return viewport.get();
    return dynamic_cast<RectTransform*>(&transform());
}

Rect ScrollView::viewportScreenRect() const {
    const RectTransform* v = viewportRect();
    return v ? screenRectOf(*v) : Rect{};
}

void ScrollView::clampContent() {
    RectTransform* c = content.get();
    const RectTransform* v = viewportRect();
    if (!c || !v) return;
    const Rect view = screenRectOf(*v);
    const Rect box = screenRectOf(*c);
    Vec2 shift(0);
    // UI space is screen space, so the shift applies to the content's world position directly
    if (horizontal) {
        if (box.width <= view.width || box.x > view.x) shift.x = view.x - box.x;
        else if (box.max().x < view.max().x) shift.x = view.max().x - box.max().x;
    }
    if (vertical) {
        // The y axis points up and the top edge goes first. With a view from 100 to 500, content
        // from 150 to 450 is shorter and moves up 50 to the top; taller content from 200 to 900
        // leaves a gap below and moves down 100.
        if (box.height <= view.height || box.max().y < view.max().y) shift.y = view.max().y - box.max().y;
        else if (box.y > view.y) shift.y = view.y - box.y;
    }
    if (shift != Vec2(0)) c->setPosition(c->position() + Vec3(shift, 0));
}

void ScrollView::onDragBegin(const PointerEventData& event) {
    if (!content) return;
    dragging_ = true;
    contentStart_ = content->position();
    pointerStart_ = event.pressPosition; // the content follows the finger from where it went down
}

void ScrollView::onDrag(const PointerEventData& event) {
    if (!dragging_ || !content) return;
    Vec2 moved = event.position - pointerStart_;
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    content->setPosition(contentStart_ + Vec3(moved, 0));
    clampContent();
}

void ScrollView::scrollIntoView(const RectTransform& item) {
    const RectTransform* v = viewportRect();
    if (!content || !v || !item.isChildOf(*content)) return;
    const Rect view = screenRectOf(*v), box = screenRectOf(item);
    // the shift that brings [lo, hi] inside [viewLo, viewHi], its start first when it cannot all fit
    auto shift = [](float lo, float hi, float viewLo, float viewHi) {
        if (hi - lo > viewHi - viewLo || lo < viewLo) return viewLo - lo;
        return hi > viewHi ? viewHi - hi : 0.0f;
    };
    // y grows upwards: the top is the leading edge
    const Vec2 moved(horizontal ? shift(box.x, box.x + box.width, view.x, view.x + view.width) : 0.0f,
                     vertical ? -shift(-(box.y + box.height), -box.y, -(view.y + view.height), -view.y) : 0.0f);
    if (moved == Vec2(0, 0)) return;
    content->setPosition(content->position() + Vec3(moved, 0));
    clampContent();
}

void ScrollView::onDragEnd(const PointerEventData&) { dragging_ = false; }

void ScrollView::onScroll(const PointerEventData& event) {
    if (!content || dragging_) return;
    // Turning the wheel towards the user shows what lies below, or to the right in a sideways view.
    Vec2 notches = event.scrollDelta;
    if (horizontal && !vertical) notches = Vec2(notches.x - notches.y, 0);
    const Vec2 moved(horizontal ? -notches.x : 0.0f, vertical ? -notches.y : 0.0f);
    content->setPosition(content->position() + Vec3(moved * scrollSensitivity, 0));
    clampContent();
}

void registerScrollView(TypeRegistry& r) {
    r.add<ScrollView>("ScrollView")
        .field("content", &ScrollView::content)
        .field("viewport", &ScrollView::viewport)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

} // namespace ds
