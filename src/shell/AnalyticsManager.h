#pragma once
// The analytics hook. Nothing leaves the device: an event is written to the log with its name
// and parameter text.
#include "platform/core/Component.h"

#include <string>

namespace ds {

class TypeRegistry;

// An event description split at its first comma: the name with blanks and hyphens made
// underscores, and the text after the comma (the whole description when there is no comma).
struct AnalyticsEvent {
    std::string name;
    std::string parameters;
};
AnalyticsEvent parseAnalyticsEvent(const std::string& description);

class AnalyticsManager : public Component {
public:
    void CustomEvent(std::string parameterString);
};

void registerAnalyticsManager(TypeRegistry& registry);

} // namespace ds
