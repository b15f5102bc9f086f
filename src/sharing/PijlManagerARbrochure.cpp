/*
 * Copies the active state of the brochure view to the back arrow at each click.
 */
#include "sharing/PijlManagerARbrochure.h"

#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void PijlManagerARbrochure::click() {
    if (!requireSet(*this, &PijlManagerARbrochure::brochureAR)) return;
    // active in the scene: its own flag and every parent's
    const bool active = brochureAR->activeInScene();
    logInfo(active ? "actief" : "non actief", this);
    // Works both ways, hiding the arrow when the view is inactive. The state is read once per
    // click, so the view must be switched before click() runs.
    setActiveRef(*this, &PijlManagerARbrochure::terugPijlARBrochure, active);
}

void registerPijlManagerARbrochure(TypeRegistry& r) {
    r.add<PijlManagerARbrochure>("PijlManagerARbrochure")
        .field("brochureAR", &PijlManagerARbrochure::brochureAR, Required)
        .field("terugPijlARBrochure", &PijlManagerARbrochure::terugPijlARBrochure, Required)
        .operation("click", &PijlManagerARbrochure::click);
}

} // namespace ds
