/*
 * Gives each featured series a fixed height for the scroll content, passed to setContentHeight
 * from the ScrollContentSizer base. Each operation stands alone and takes no account of the tiles
 * actually in the list.
 */
#include "catalogue/DeurScrollViewManager.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {

// The heights are constants, so a change in a series' number of tiles or in tile size needs a new
// number here. Morrow and Quill share 1724.5.
void DeurScrollViewManager::morrowGekozen() { setContentHeight(1724.5f); }
void DeurScrollViewManager::lindenGekozen() { setContentHeight(8862.3f); }
void DeurScrollViewManager::quillGekozen() { setContentHeight(1724.5f); }
void DeurScrollViewManager::sorrelGekozen() { setContentHeight(2501.6f); }
void DeurScrollViewManager::halyardGekozen() { setContentHeight(2503.2f); }
void DeurScrollViewManager::kestrelGekozen() { setContentHeight(4909.1f); }
void DeurScrollViewManager::emberGekozen() { setContentHeight(5662.3f); }
void DeurScrollViewManager::pewterGekozen() { setContentHeight(2505.2f); }

// The operation names are plain strings: renaming a method does not rename the operation that
// callers look up.
void registerDeurScrollViewManager(TypeRegistry& r) {
    r.add<DeurScrollViewManager>("DeurScrollViewManager")
        .base<ScrollContentSizer>()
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
