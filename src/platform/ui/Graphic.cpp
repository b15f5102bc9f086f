/*
 * Works out where a UI element lies on the screen and which part of it can be seen and tapped.
 * Corners come from the rectangle layout, and their bounding box serves as the element's screen
 * area. clipRectOf() narrows the visible area by walking up through the enclosing scroll views.
 * isHitAt() combines the box and the clip to answer the canvas's hit tests.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace ds {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

std::array<Vec2, 4> Graphic::screenCorners() const {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        const Vec2 p(transform().position());
        return {p, p, p, p};
    }
    const auto c = rt->worldCorners();
    return {Vec2(c[0]), Vec2(c[1]), Vec2(c[2]), Vec2(c[3])};
}

// Taking the minimum and maximum over all corners also covers turned or mirrored rectangles. A
// turned one gets a box larger than itself, and hit tests use that whole box.
Rect screenRectOf(const RectTransform& rect) {
    const auto c = rect.worldCorners();
    Vec2 lo(c[0]), hi(c[0]);
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Graphic::screenRect() const {
    if (const RectTransform* rt = rectTransform()) return screenRectOf(*rt);
    const Vec2 p(transform().position());
    return {p.x, p.y, 0, 0};
}

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    // Only a real gap gives none: areas that merely share an edge, such as x 0 to 100 and 100 to
    // 200, give a rectangle of zero width.
    if (hi.x < lo.x || hi.y < lo.y) return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Rect> Graphic::clipRect() const { return clipRectOf(transform()); }

std::optional<Rect> clipRectOf(const Transform& object) {
    std::optional<Rect> clip;
    // a scroll view clips its content's subtree to its viewport, and only that subtree
    for (const Transform* t = object.parent(); t; t = t->parent()) {
        const ScrollView* view = t->gameObject().getComponent<ScrollView>();
        // The view's other children, such as a bar beside the content, are not under content and
        // so stay unclipped by this view.
        if (!view || !view->isActiveAndEnabled() || !view->content || !object.isChildOf(*view->content)) continue;
        const RectTransform* viewport = view->viewportRect();
        if (!viewport) continue;
        const Rect r = screenRectOf(*viewport);
        // nested views that do not overlap leave an empty area
        clip = clip ? intersect(*clip, r).value_or(Rect{r.x, r.y, 0, 0}) : r;
    }
    return clip;
}

bool Graphic::isHitAt(Vec2 p) const {
    if (!raycastTarget || !isActiveAndEnabled() || !rectTransform()) return false;
    if (!screenRect().contains(p)) return false;
    const auto clip = clipRect();
    // A zero-sized clip means nothing is visible, so it is refused before its edge could count as
    // containing the point.
    return !clip || (clip->width > 0 && clip->height > 0 && clip->contains(p));
}

void registerGraphic(TypeRegistry& r) {
    r.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace ds
