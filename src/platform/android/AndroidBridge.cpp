/*
 * Finds Android classes, fields and methods by name in the emulated runtime and runs the functions
 * stored under those names. An AndroidClass looks its class up once when made; an object carries a
 * pointer to its class, so instance calls need no class handle. Arguments and results travel as
 * AndroidValue, whose typed reads convert nothing. Failed lookups surface as BridgeError with a
 * Java exception name at the front of the message. Class handles share one counter of those still
 * open.
 */
#include "platform/android/AndroidBridge.h"

#include "platform/android/EmulatedClass.h"
#include "platform/services/Application.h"

namespace ds {

namespace {

// Raised only by the naming constructor and lowered only by release(), so moving a handle leaves
// the count as it was.
int g_openClassHandles = 0;

const char* kindOf(const AndroidValue& v) {
    // The numbers are positions in the variant of AndroidValue::data; reordering its alternatives
    // means reordering these cases.
    switch (v.data.index()) {
    case 0: return "null";
    case 1: return "boolean";
    case 2: return "int";
    case 3: return "double";
    case 4: return "java.lang.String";
    default: return "java.lang.Object";
    }
}

[[noreturn]] void wrongType(const AndroidValue& v, const char* wanted) {
    throw BridgeError(std::string("java.lang.ClassCastException: ") + kindOf(v) + " cannot be read as " + wanted);
}

void requireBridge() {
    if (Application::platform() != RuntimePlatform::Android)
        throw BridgeError(std::string("the Android bridge is not available on the ") +
                          runtimePlatformName(Application::platform()) + " platform");
}

} // namespace

const AndroidValue* AndroidInstance::extra(const std::string& key) const {
    // The pointer returned is good only until extras next changes.
    for (const auto& [k, v] : extras)
        if (k == key) return &v;
    return nullptr;
}

// Runs no constructor, so it also serves classes that have none, such as the activity. Only the
// address of cls is kept.
AndroidObject newInstance(const EmulatedClass& cls) {
    auto instance = std::make_shared<AndroidInstance>();
    instance->cls = &cls;
    return AndroidObject(std::move(instance));
}

void expectArgCount(const EmulatedClass& cls, const std::string& method, const AndroidArgs& args, size_t count) {
    if (args.size() != count)
        throw BridgeError("java.lang.NoSuchMethodError: no method " + method + " taking " + std::to_string(args.size()) +
                          " argument(s) in class " + cls.name);
}

// --- values ------------------------------------------------------------------------------------

bool AndroidValue::isNull() const {
    if (std::holds_alternative<std::monostate>(data)) return true;
    // A value can hold an object handle that is itself null; both forms count as null.
    if (auto* o = std::get_if<AndroidObject>(&data)) return o->isNull();
    return false;
}

int AndroidValue::asInt() const {
    // Needs an exact match of type: a double of 1.0 throws here just as a string would.
    if (auto* v = std::get_if<int>(&data)) return *v;
    wrongType(*this, "int");
}

bool AndroidValue::asBool() const {
    if (auto* v = std::get_if<bool>(&data)) return *v;
    wrongType(*this, "boolean");
}

const std::string& AndroidValue::asString() const {
    if (auto* v = std::get_if<std::string>(&data)) return *v;
    wrongType(*this, "java.lang.String");
}

const AndroidObject& AndroidValue::asObject() const {
    if (auto* v = std::get_if<AndroidObject>(&data)) return *v;
    wrongType(*this, "java.lang.Object");
}

// --- objects -----------------------------------------------------------------------------------

const std::string& AndroidObject::className() const {
    if (!instance_) throw BridgeError("java.lang.NullPointerException: the object handle is null or released");
    return instance_->cls->name;
}

AndroidValue AndroidObject::call(const std::string& method) const { return call(method, AndroidArgs{}); }

AndroidValue AndroidObject::call(const std::string& method, const AndroidArgs& args) const {
    requireBridge();
    if (!instance_)
        throw BridgeError("java.lang.NullPointerException: " + method + " called on a null or released object handle");
    const EmulatedClass& cls = *instance_->cls;
    auto it = cls.methods.find(method);
    if (it == cls.methods.end())
        throw BridgeError("java.lang.NoSuchMethodError: no method " + method + " in class " + cls.name);
    // The count and types of args are left to the method's own function to check.
    return it->second(*instance_, args);
}

// --- classes -----------------------------------------------------------------------------------

AndroidClass::AndroidClass(const std::string& name) : name_(name) {
    requireBridge();
    class_ = findEmulatedClass(name);
    if (!class_) throw BridgeError("java.lang.ClassNotFoundException: " + name);
    // Counted last: when a check above throws, no destructor runs to take the count back.
    ++g_openClassHandles;
}

AndroidClass::AndroidClass(AndroidClass&& other) noexcept
    : name_(std::move(other.name_)), class_(std::exchange(other.class_, nullptr)) {}

AndroidClass& AndroidClass::operator=(AndroidClass&& other) noexcept {
    if (this != &other) {
        // Closes the class held so far, or its count would never come down.
        release();
        name_ = std::move(other.name_);
        class_ = std::exchange(other.class_, nullptr);
    }
    return *this;
}

void AndroidClass::release() {
    // A second release, or the destructor after one, finds null and leaves the count alone.
    if (class_) --g_openClassHandles;
    class_ = nullptr;
}

int AndroidClass::openHandles() { return g_openClassHandles; }

const EmulatedClass& AndroidClass::open() const {
    requireBridge();
    if (!class_) throw BridgeError("java.lang.IllegalStateException: the handle of class " + name_ + " was released");
    return *class_;
}

AndroidValue AndroidClass::getStatic(const std::string& field) const {
    const EmulatedClass& cls = open();
    auto it = cls.staticFields.find(field);
    if (it == cls.staticFields.end())
        throw BridgeError("java.lang.NoSuchFieldError: no static field " + field + " in class " + cls.name);
    // Runs the field's function on each read, so the value may differ between reads.
    return it->second();
}

AndroidValue AndroidClass::callStatic(const std::string& method, const AndroidArgs& args) const {
    const EmulatedClass& cls = open();
    auto it = cls.staticMethods.find(method);
    if (it == cls.staticMethods.end())
        throw BridgeError("java.lang.NoSuchMethodError: no static method " + method + " in class " + cls.name);
    return it->second(args);
}

AndroidObject AndroidClass::newObject(const AndroidArgs& args) const {
    const EmulatedClass& cls = open();
    if (!cls.constructor) throw BridgeError("java.lang.NoSuchMethodError: no public constructor in class " + cls.name);
    AndroidObject object = newInstance(cls);
    cls.constructor(*object.instance(), args);
    return object;
}

} // namespace ds
