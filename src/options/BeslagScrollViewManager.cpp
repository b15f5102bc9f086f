/*
 * Switches the scroll content between two fixed heights. They aren't computed from the tiles, so a
 * list that grows or shrinks needs its number here changed too.
 */
#include "options/BeslagScrollViewManager.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {

void BeslagScrollViewManager::schuifGekozen() { setContentHeight(26618); }
void BeslagScrollViewManager::klinkGekozen() { setContentHeight(48992); }

void registerBeslagScrollViewManager(TypeRegistry& r) {
    r.add<BeslagScrollViewManager>("BeslagScrollViewManager")
        .base<ScrollContentSizer>()
        .operation("schuifGekozen", &BeslagScrollViewManager::schuifGekozen)
        .operation("klinkGekozen", &BeslagScrollViewManager::klinkGekozen);
}

} // namespace ds
