/*
 * Holds the last time-out set in one process-wide variable and logs what it means.
 */
#include "platform/services/SleepTimeout.h"

#include "platform/core/Log.h"

#include <string>

namespace ds {

namespace {
int g_sleepTimeout = kSleepSystemSetting;
} // namespace

void setSleepTimeout(int value) {
    g_sleepTimeout = value;
    // Both named settings are negative, so they cannot clash with seconds: 0 and 30 log as
    // seconds, -5 logs a warning.
    if (value == kSleepNever) logInfo("SCREEN: sleep time-out: never sleep");
    else if (value == kSleepSystemSetting) logInfo("SCREEN: sleep time-out: system setting");
    else if (value >= 0) logInfo("SCREEN: sleep time-out: " + std::to_string(value) + " seconds");
    else logWarning("SCREEN: sleep time-out " + std::to_string(value) + " is not a known setting; the system setting applies");
}

int sleepTimeout() { return g_sleepTimeout; }

} // namespace ds
