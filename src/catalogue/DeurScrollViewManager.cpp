#include "catalogue/DeurScrollViewManager.h"

#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ds {

void DeurScrollViewManager::onStart() {
    if (!isSet(*this, &DeurScrollViewManager::scrollViewContent)) return;
    scrollViewContentRt = dynamic_cast<RectTransform*>(scrollViewContent.get());
    if (!scrollViewContentRt)
        logError(qualifiedFieldName(*this, &DeurScrollViewManager::scrollViewContent) + " is not a rectangle layout", this);
}

void DeurScrollViewManager::setContentHeight(float height) {
    if (scrollViewContentRt) scrollViewContentRt->setSizeDelta(Vec2(0.0f, height));
    else logError(typeName() + " has no scroll content to size", this);
}

void DeurScrollViewManager::morrowGekozen() { setContentHeight(1724.5f); }
void DeurScrollViewManager::lindenGekozen() { setContentHeight(8862.3f); }
void DeurScrollViewManager::quillGekozen() { setContentHeight(1724.5f); }
void DeurScrollViewManager::sorrelGekozen() { setContentHeight(2501.6f); }
void DeurScrollViewManager::halyardGekozen() { setContentHeight(2503.2f); }
void DeurScrollViewManager::kestrelGekozen() { setContentHeight(4909.1f); }
void DeurScrollViewManager::emberGekozen() { setContentHeight(5662.3f); }
void DeurScrollViewManager::pewterGekozen() { setContentHeight(2505.2f); }

void registerDeurScrollViewManager(TypeRegistry& r) {
    r.add<DeurScrollViewManager>("DeurScrollViewManager")
        .field("scrollViewContent", &DeurScrollViewManager::scrollViewContent, Required)
        .operation("morrowGekozen", &DeurScrollViewManager::morrowGekozen)
        .operation("lindenGekozen", &DeurScrollViewManager::lindenGekozen)
        .operation("quillGekozen", &DeurScrollViewManager::quillGekozen)
        .operation("sorrelGekozen", &DeurScrollViewManager::sorrelGekozen)
        .operation("halyardGekozen", &DeurScrollViewManager::halyardGekozen)
        .operation("kestrelGekozen", &DeurScrollViewManager::kestrelGekozen)
        .operation("emberGekozen", &DeurScrollViewManager::emberGekozen)
        .operation("pewterGekozen", &DeurScrollViewManager::pewterGekozen);
}

} // namespace ds
