/*
 * Passes the configured event description to the analytics manager once, when the component
 * starts.
 */
#include "shell/AnalyticsEventOnStart.h"

#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "shell/AnalyticsManager.h"

namespace ds {

void AnalyticsEventOnStart::onStart() {
    // The check comes first because the manager is dereferenced right after it; without one, no
    // event is sent.
    if (requireSet(*this, &AnalyticsEventOnStart::analyticsManager)) analyticsManager->CustomEvent(customEventParameters);
}

void registerAnalyticsEventOnStart(TypeRegistry& r) {
    r.add<AnalyticsEventOnStart>("AnalyticsEventOnStart")
        .field("analyticsManager", &AnalyticsEventOnStart::analyticsManager, Required)
        .field("customEventParameters", &AnalyticsEventOnStart::customEventParameters);
}

} // namespace ds
