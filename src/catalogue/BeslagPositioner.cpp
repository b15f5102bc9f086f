#include "catalogue/BeslagPositioner.h"

#include "catalogue/SceneReference.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void BeslagPositioner::checkBeslagPosition() {
    if (!isSet(seriesManager, *this, "seriesManager")) return;
    const Serie* current = seriesManager->getCurrentSerie();
    // series compare by identity; no current series counts as another series
    if (current && vesperSerie == current) moveTo(vesperBeslagPostion, "vesperBeslagPostion");
    else if (current && vesperUltraSerie == current) moveTo(vesperUltraBeslagPostion, "vesperUltraBeslagPostion");
    else moveTo(otherSerieBeslagPosition, "otherSerieBeslagPosition");
}

void BeslagPositioner::setBeslagPositionVesper() { moveTo(vesperBeslagPostion, "vesperBeslagPostion"); }

void BeslagPositioner::setBeslagPositionOther() { moveTo(otherSerieBeslagPosition, "otherSerieBeslagPosition"); }

void BeslagPositioner::moveTo(const Ref<GameObject>& anchor, const char* field) {
    if (isSet(anchor, *this, field)) transform().setPosition(anchor->transform().position());
}

void registerBeslagPositioner(TypeRegistry& r) {
    r.add<BeslagPositioner>("BeslagPositioner")
        .field("seriesManager", &BeslagPositioner::seriesManager)
        .field("vesperSerie", &BeslagPositioner::vesperSerie)
        .field("vesperUltraSerie", &BeslagPositioner::vesperUltraSerie)
        .field("vesperBeslagPostion", &BeslagPositioner::vesperBeslagPostion)
        .field("vesperUltraBeslagPostion", &BeslagPositioner::vesperUltraBeslagPostion)
        .field("otherSerieBeslagPosition", &BeslagPositioner::otherSerieBeslagPosition)
        .operation("checkBeslagPosition", &BeslagPositioner::checkBeslagPosition)
        .operation("setBeslagPositionVesper", &BeslagPositioner::setBeslagPositionVesper)
        .operation("setBeslagPositionOther", &BeslagPositioner::setBeslagPositionOther);
}

} // namespace ds
