#pragma once
// Hands its event description to the analytics hook before its first frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class AnalyticsManager;
class TypeRegistry;

class AnalyticsEventOnStart : public Component {
public:
    Ref<AnalyticsManager> analyticsManager;
    std::string customEventParameters; // an event name, a comma, then the parameter text

protected:
    void onStart() override;
};

void registerAnalyticsEventOnStart(TypeRegistry& registry);

} // namespace ds
