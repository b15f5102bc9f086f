#pragma once
// Moves its scene object, and the hardware placed below it, to the anchor of the current series.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class Serie;
class SeriesManager;
class TypeRegistry;

class BeslagPositioner : public Component {
public:
    Ref<SeriesManager> seriesManager;
    Ref<Serie> vesperSerie;
    Ref<Serie> vesperUltraSerie;
    Ref<GameObject> vesperBeslagPostion;      // anchor while vesperSerie is current
    Ref<GameObject> vesperUltraBeslagPostion; // anchor while vesperUltraSerie is current
    Ref<GameObject> otherSerieBeslagPosition; // anchor for every other series

    // World position to the current series' anchor; rotation and scale stay.
    void checkBeslagPosition();
    void setBeslagPositionVesper();
    void setBeslagPositionOther();

private:
    void moveTo(Ref<GameObject> BeslagPositioner::*anchor);
};

void registerBeslagPositioner(TypeRegistry& registry);

} // namespace ds
