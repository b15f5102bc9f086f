#pragma once
// Sets the screen's sleep time-out before the first frame; ScreenTimeoutOnEnable sets it each time
// its object is shown (a screen that must not dim while it is up, say).
#include "platform/core/Component.h"
#include "platform/reflection/FieldType.h"

#include <string>
#include <utility>
#include <vector>

namespace ds {

class TypeRegistry;

// The numbers are what the platform's sleep time-out takes.
enum class SleepTimeSetting { NeverSleep = -1, SystemSetting = -2, CustomValue = 0 };

// Scene data names the settings; a number in scene data is its place in this list.
template <> struct FieldTraits<SleepTimeSetting> {
    static const std::vector<std::pair<const char*, SleepTimeSetting>>& all();
    static FieldType type();
    static Value toValue(SleepTimeSetting v);
    static std::string fromValue(const Value& v, SleepTimeSetting& out);
};

class ScreenTimeout : public Component {
public:
    SleepTimeSetting sleepTime = SleepTimeSetting::SystemSetting;
    unsigned int sleepTimeSeconds = 0; // used only with CustomValue

protected:
    void onStart() override;
    void apply() const; // hands the setting to the platform
};

class ScreenTimeoutOnEnable : public ScreenTimeout {
protected:
    void onStart() override {}
    void onEnable() override;
};

void registerScreenTimeout(TypeRegistry& registry);

} // namespace ds
