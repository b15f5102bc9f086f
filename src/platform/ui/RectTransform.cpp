#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

#include <typeinfo>
#include <vector>

namespace ds {

namespace {

// Layout asks this of every parent up to the root, so the two common exact types skip the cast.
const RectTransform* asRect(const Transform* t) {
    if (!t) return nullptr;
    if (typeid(*t) == typeid(RectTransform)) return static_cast<const RectTransform*>(t);
    if (typeid(*t) == typeid(Transform)) return nullptr;
    return dynamic_cast<const RectTransform*>(t);
}

} // namespace

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = asRect(parent())) return p->rect();
    return {};
}

Vec2 RectTransform::anchorReference() const { return anchorReferenceIn(parentRect()); }

Vec2 RectTransform::anchorReferenceIn(const Rect& p) const {
    const Vec2 lo = p.min() + p.size() * anchorMin_;
    const Vec2 hi = p.min() + p.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

Vec2 RectTransform::sizeDelta() const {
    if (sizeDelta_) return *sizeDelta_;
    return {anchorMin_.x == anchorMax_.x ? 100.0f : 0.0f, anchorMin_.y == anchorMax_.y ? 100.0f : 0.0f};
}

Rect RectTransform::rect() const {
    const Rect p = parentRect();
    const Vec2 size = p.size() * (anchorMax_ - anchorMin_) + sizeDelta();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(localPosition()) - anchorReference(); }

void RectTransform::setAnchoredPosition(const Vec2& v) {
    const Vec2 p = anchorReference() + v;
    setLocalPosition(Vec3(p, localPosition().z));
}

void RectTransform::changeKeepingChildren(const std::function<void()>& change) {
    // without children (a rectangle being built or copied) only its own place is kept, measured in
    // a parent rectangle the change leaves as it is
    if (children().empty()) {
        const Rect p = parentRect();
        const Vec2 anchored = Vec2(localPosition()) - anchorReferenceIn(p);
        change();
        setLocalPosition(Vec3(anchorReferenceIn(p) + anchored, localPosition().z));
        return;
    }
    // every rectangle below may move or resize; record the anchored positions parents first
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    for (Transform* t : allTransforms())
        if (auto* r = dynamic_cast<RectTransform*>(t)) kept.emplace_back(r, r->anchoredPosition());
    change();
    for (auto& [r, anchored] : kept) r->setAnchoredPosition(anchored);
}

// An unchanged value leaves everything as it is: copies set every property of every rectangle.
void RectTransform::setAnchorMin(const Vec2& v) {
    if (v != anchorMin_) changeKeepingChildren([&] { anchorMin_ = v; });
}
void RectTransform::setAnchorMax(const Vec2& v) {
    if (v != anchorMax_) changeKeepingChildren([&] { anchorMax_ = v; });
}
void RectTransform::setPivot(const Vec2& v) {
    if (v != pivot_) changeKeepingChildren([&] { pivot_ = v; });
}
void RectTransform::setSizeDelta(const Vec2& v) {
    if (v != sizeDelta_) changeKeepingChildren([&] { sizeDelta_ = v; });
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Mat4 m = localToWorld(); // once: each look-up walks up the parents
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

void registerRectTransform(TypeRegistry& r) {
    r.add<RectTransform>("RectTransform")
        .base<Transform>()
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

} // namespace ds
