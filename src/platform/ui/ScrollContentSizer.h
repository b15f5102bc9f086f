#pragma once
// Base of the components that give a scroll view's content a fixed height for each list it shows.
// The content is taken as a rectangle layout before the first frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class RectTransform;
class Transform;
class TypeRegistry;

class ScrollContentSizer : public Component {
public:
    Ref<Transform> scrollViewContent; // must be a rectangle layout

protected:
    ScrollContentSizer() = default;
    void onStart() override;
    void setContentHeight(float height); // size offset (0, height); logged without a content to size

private:
    // runtime state
    Ref<RectTransform> scrollViewContentRt;
};

void registerScrollContentSizer(TypeRegistry& registry);

} // namespace ds
