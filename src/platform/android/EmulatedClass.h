#pragma once
// Internals of the emulated Android runtime: class definitions made in code and object state.
#include "platform/android/AndroidBridge.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ds {

struct AndroidInstance : std::enable_shared_from_this<AndroidInstance> {
    const EmulatedClass* cls = nullptr;
    std::map<std::string, AndroidValue> fields;                // the object's state by name
    std::vector<std::pair<std::string, AndroidValue>> extras;  // intent extras in the order put
    const AndroidValue* extra(const std::string& key) const;
};

struct EmulatedClass {
    using StaticField = std::function<AndroidValue()>;
    using StaticMethod = std::function<AndroidValue(const AndroidArgs&)>;
    using Constructor = std::function<void(AndroidInstance&, const AndroidArgs&)>;
    using Method = std::function<AndroidValue(AndroidInstance&, const AndroidArgs&)>;

    std::string name;
    std::map<std::string, StaticField> staticFields;
    std::map<std::string, StaticMethod> staticMethods;
    Constructor constructor; // empty: objects cannot be made from outside
    std::map<std::string, Method> methods;
};

// The class of that name, or null. The set is fixed and lives for the whole run.
const EmulatedClass* findEmulatedClass(const std::string& name);
AndroidObject newInstance(const EmulatedClass& cls);

// Throws the runtime's NoSuchMethodError unless args has count values.
void expectArgCount(const EmulatedClass& cls, const std::string& method, const AndroidArgs& args, size_t count);

} // namespace ds
