/*
 * Gives the hardware scroll content one of two fixed heights, depending on which list is opened,
 * through setContentHeight.
 */
#include "options/BeslagScrollViewManager.h"

#include "platform/reflection/TypeRegistry.h"

namespace ds {
namespace {

// The hardware sheet's list heights, in reference pixels.
constexpr float kSlidingFittingsList = 26618;
// Neither height is computed from the tiles, so a change in their number or row pitch must be
// carried over here.
constexpr float kHandlesList = 48992;

} // namespace

void BeslagScrollViewManager::schuifGekozen() { setContentHeight(kSlidingFittingsList); }
void BeslagScrollViewManager::klinkGekozen() { setContentHeight(kHandlesList); }

void registerBeslagScrollViewManager(TypeRegistry& r) {
    r.add<BeslagScrollViewManager>("BeslagScrollViewManager")
        .base<ScrollContentSizer>()
        .operation("schuifGekozen", &BeslagScrollViewManager::schuifGekozen)
        .operation("klinkGekozen", &BeslagScrollViewManager::klinkGekozen);
}

} // namespace ds
