/*
 * Sets a list's height to the vertical span of its shown children. Nothing here calls fit() by
 * itself, so it has to run again after children are added, hidden or moved.
 */
#include "options/fitContent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace ds {

void fitContent::fit() {
    auto* list = dynamic_cast<RectTransform*>(&transform());
    if (!list) {
        logWarning("fitContent needs a rectangle layout on '" + gameObject().name() + "'; its height stays", this);
        return;
    }
    list->setSizeDelta(Vec2(list->sizeDelta().x, getMaxContentHeight()));
}

float fitContent::getMaxContentHeight() const {
    // Both edges start at the list's origin, so a list with no shown children gets height 0. Two
    // tiles with rect y -50 and height 100, at local y -50 and -150, reach from 0 down to -200,
    // which gives 200.
    float top = 0;
    float bottom = 0;
    for (Transform* child : transform().children()) {
        // tiles destroyed this frame are still there until its end, but no longer part of the list
        if (!child->gameObject().activeSelf() || child->gameObject().isDestroyPending()) continue;
        const auto* rect = dynamic_cast<const RectTransform*>(child);
        if (!rect) {
            logWarning("fitContent skips '" + child->gameObject().name() + "': it is not a rectangle layout", this);
            continue;
        }
        const Rect r = rect->rect();
        const float y = child->localPosition().y;
        bottom = std::min(bottom, r.y + y);
        top = std::max(top, r.y + r.height + y);
    }
    return top - bottom;
}

void registerFitContent(TypeRegistry& r) { r.add<fitContent>("fitContent").operation("fit", &fitContent::fit); }

} // namespace ds
