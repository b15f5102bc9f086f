#pragma once
// Sets the height of the door list's scroll content for the featured series.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class RectTransform;
class Transform;
class TypeRegistry;

class DeurScrollViewManager : public Component {
public:
    Ref<Transform> scrollViewContent; // must be a rectangle layout

    void morrowGekozen();
    void lindenGekozen();
    void quillGekozen();
    void sorrelGekozen();
    void halyardGekozen();
    void kestrelGekozen();
    void emberGekozen();
    void pewterGekozen();

protected:
    void onStart() override;

private:
    // runtime state
    Ref<RectTransform> scrollViewContentRt;

    void setContentHeight(float height);
};

void registerDeurScrollViewManager(TypeRegistry& registry);

} // namespace ds
