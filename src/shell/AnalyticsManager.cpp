/*
 * Splits an event description into a name and a parameter text and writes both to the log; the
 * parsing is a free function, so it works without a component.
 */
#include "shell/AnalyticsManager.h"

#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>

namespace ds {

AnalyticsEvent parseAnalyticsEvent(const std::string& description) {
    const size_t comma = description.find(',');
    AnalyticsEvent event;
    // Without a comma find gives npos, and substr then takes the whole text.
    event.name = description.substr(0, comma);
    std::replace_if(event.name.begin(), event.name.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
    // "Open-door page,a,b" gives the name Open_door_page and the parameters "a,b".
    event.parameters = comma == std::string::npos ? description : description.substr(comma + 1);
    return event;
}

void AnalyticsManager::CustomEvent(std::string parameterString) {
    const AnalyticsEvent event = parseAnalyticsEvent(parameterString);
    logInfo("Analytics event \"" + event.name + "\" with parameters \"" + event.parameters + "\" (kept on the device)", this);
}

void registerAnalyticsManager(TypeRegistry& r) {
    r.add<AnalyticsManager>("AnalyticsManager").operation("CustomEvent", &AnalyticsManager::CustomEvent);
}

} // namespace ds
