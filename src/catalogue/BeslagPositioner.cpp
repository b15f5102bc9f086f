/*
 * Puts this object at one of three anchors. checkBeslagPosition asks the series manager for the
 * current series and picks the anchor by pointer comparison, while the two set operations go to a
 * fixed anchor without reading the series. All of them end in moveTo, which copies a position
 * once, so a later series change needs another call.
 */
#include "catalogue/BeslagPositioner.h"

#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void BeslagPositioner::checkBeslagPosition() {
    // Without a series manager the object stays where it is; the fallback anchor is for a missing
    // or different series only.
    if (!requireSet(*this, &BeslagPositioner::seriesManager)) return;
    const Serie* current = seriesManager->getCurrentSerie();
    // series compare by identity; no current series counts as another series
    if (current && vesperSerie == current) moveTo(&BeslagPositioner::vesperBeslagPostion);
    else if (current && vesperUltraSerie == current) moveTo(&BeslagPositioner::vesperUltraBeslagPostion);
    else moveTo(&BeslagPositioner::otherSerieBeslagPosition);
}

void BeslagPositioner::setBeslagPositionVesper() { moveTo(&BeslagPositioner::vesperBeslagPostion); }

void BeslagPositioner::setBeslagPositionOther() { moveTo(&BeslagPositioner::otherSerieBeslagPosition); }

// The anchor comes as a member pointer, so one check and one move serve all three fields; an unset
// anchor leaves the position unchanged.
void BeslagPositioner::moveTo(Ref<GameObject> BeslagPositioner::*anchor) {
    if (requireSet(*this, anchor)) transform().setPosition((this->*anchor)->transform().position());
}

void registerBeslagPositioner(TypeRegistry& r) {
    r.add<BeslagPositioner>("BeslagPositioner")
        .field("seriesManager", &BeslagPositioner::seriesManager, Required)
        .field("vesperSerie", &BeslagPositioner::vesperSerie)
        .field("vesperUltraSerie", &BeslagPositioner::vesperUltraSerie)
        .field("vesperBeslagPostion", &BeslagPositioner::vesperBeslagPostion, Required)
        .field("vesperUltraBeslagPostion", &BeslagPositioner::vesperUltraBeslagPostion, Required)
        .field("otherSerieBeslagPosition", &BeslagPositioner::otherSerieBeslagPosition, Required)
        .operation("checkBeslagPosition", &BeslagPositioner::checkBeslagPosition)
        .operation("setBeslagPositionVesper", &BeslagPositioner::setBeslagPositionVesper)
        .operation("setBeslagPositionOther", &BeslagPositioner::setBeslagPositionOther);
}

} // namespace ds
