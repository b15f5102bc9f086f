/*
 * Sets the height of a scroll view's content through its size offset. onStart resolves the
 * reference to a rectangle layout and reports a wrong one; setContentHeight resolves it itself
 * when called earlier.
 */
#include "platform/ui/ScrollContentSizer.h"

#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ds {

void ScrollContentSizer::onStart() {
    if (!requireSet(*this, &ScrollContentSizer::scrollViewContent)) return;
    scrollViewContentRt = dynamic_cast<RectTransform*>(scrollViewContent.get());
    if (!scrollViewContentRt)
        logError(qualifiedFieldName(*this, &ScrollContentSizer::scrollViewContent) + " is not a rectangle layout", this);
}

void ScrollContentSizer::setContentHeight(float height) {
    // a list shown by the same tap that sizes it has not started yet
    if (!scrollViewContentRt && scrollViewContent) scrollViewContentRt = dynamic_cast<RectTransform*>(scrollViewContent.get());
    // Width offset 0 keeps the content as wide as its anchors' span; the height is its full height
    // only where the vertical anchors meet.
    if (scrollViewContentRt) scrollViewContentRt->setSizeDelta(Vec2(0.0f, height));
    else logError(typeName() + " has no scroll content to size", this);
}

void registerScrollContentSizer(TypeRegistry& r) {
    r.add<ScrollContentSizer>("ScrollContentSizer").field("scrollViewContent", &ScrollContentSizer::scrollViewContent, Required);
}

} // namespace ds
