/*
 * Reads the current series when the component is enabled and shows one of two choices, hiding the
 * other. A series change while it stays enabled has no effect until the next enable.
 */
#include "options/hingeOrPivot.h"

#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void hingeOrPivot::onEnable() {
    if (!requireSet(*this, &hingeOrPivot::seriesManager)) return;
    const Serie* serie = seriesManager->getCurrentSerie();
    if (!serie) return;
    const bool pivot = serie->isPivotingDoorCompatible;
    const bool hinge = serie->isHingeDoorCompatible;
    // Past this test exactly one of the two flags is true, so the branch below can look at pivot
    // alone.
    if (pivot == hinge) {
        logError("No case built for when pivoting door AND hinge door are possible choices. ", this);
        return;
    }
    if (pivot) show(&hingeOrPivot::pivotChoice, &hingeOrPivot::hingeChoice);
    else show(&hingeOrPivot::hingeChoice, &hingeOrPivot::pivotChoice);
}

// The fields come in as member pointers, so one helper serves either direction.
void hingeOrPivot::show(Ref<Transform> hingeOrPivot::*shown, Ref<Transform> hingeOrPivot::*hidden) {
    setActiveRef(*this, shown, true);
    setActiveRef(*this, hidden, false);
}

void registerHingeOrPivot(TypeRegistry& r) {
    r.add<hingeOrPivot>("hingeOrPivot")
        .field("seriesManager", &hingeOrPivot::seriesManager, Required)
        .field("hingeChoice", &hingeOrPivot::hingeChoice, Required)
        .field("pivotChoice", &hingeOrPivot::pivotChoice, Required);
}

} // namespace ds
