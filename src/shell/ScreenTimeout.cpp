/*
 * Turns a sleep setting into the single int that the platform call takes, and gives scene data a
 * readable form of the same setting. The field traits translate between enum values, names and
 * list places, all read from one table. Both components end in the same apply() and differ in the
 * lifecycle hook that calls it.
 */
#include "shell/ScreenTimeout.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/services/SleepTimeout.h"

#include <climits>

namespace ds {

const std::vector<std::pair<const char*, SleepTimeSetting>>& FieldTraits<SleepTimeSetting>::all() {
    static const std::vector<std::pair<const char*, SleepTimeSetting>> list = {
        {"NeverSleep", SleepTimeSetting::NeverSleep},
        {"SystemSetting", SleepTimeSetting::SystemSetting},
        {"CustomValue", SleepTimeSetting::CustomValue}};
    return list;
}

FieldType FieldTraits<SleepTimeSetting>::type() {
    FieldType t{FieldKind::Enum};
    for (const auto& [name, value] : all()) t.enumNames.push_back(name);
    return t;
}

// The number handed out is the place in the list, not the enum's own value: SystemSetting gives 1,
// not -2. fromValue reads the place back, so reordering the list changes what a stored number
// means.
Value FieldTraits<SleepTimeSetting>::toValue(SleepTimeSetting v) {
    for (size_t i = 0; i < all().size(); ++i)
        if (all()[i].second == v) return static_cast<long long>(i);
    return static_cast<long long>(v);
}

// `out` is written only on a match, and an empty result means success. "CustomValue" and 2 both
// give CustomValue, while -1 is refused as out of range although it is NeverSleep's own number.
std::string FieldTraits<SleepTimeSetting>::fromValue(const Value& v, SleepTimeSetting& out) {
    for (size_t i = 0; i < all().size(); ++i)
        if ((v.is<std::string>() && v.as<std::string>() == all()[i].first) ||
            (v.is<long long>() && v.as<long long>() == static_cast<long long>(i))) {
            out = all()[i].second;
            return {};
        }
    if (v.is<std::string>()) return "unknown name '" + v.as<std::string>() + "' for " + type().describe();
    if (v.is<long long>()) return "value " + std::to_string(v.as<long long>()) + " is out of range for " + type().describe();
    return typeMismatch(type(), v);
}

void ScreenTimeout::onStart() { apply(); }

void ScreenTimeoutOnEnable::onEnable() { apply(); }

void ScreenTimeout::apply() const {
    if (sleepTime != SleepTimeSetting::CustomValue) {
        setSleepTimeout(static_cast<int>(sleepTime));
        return;
    }
    // the platform takes an int; larger values mean the same long time-out
    setSleepTimeout(sleepTimeSeconds > INT_MAX ? INT_MAX : static_cast<int>(sleepTimeSeconds));
}

void registerScreenTimeout(TypeRegistry& r) {
    r.add<ScreenTimeout>("ScreenTimeout")
        .field("sleepTime", &ScreenTimeout::sleepTime)
        .field("sleepTimeSeconds", &ScreenTimeout::sleepTimeSeconds);
    r.add<ScreenTimeoutOnEnable>("ScreenTimeoutOnEnable").base<ScreenTimeout>();
}

} // namespace ds
