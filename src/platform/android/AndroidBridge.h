#pragma once
// The bridge to the Android runtime: classes by name, static fields, static and instance calls,
// new objects, the current activity. The runtime here is emulated: the classes the app needs are
// implemented in code and record what the app asks of them (a share becomes a share record).
// Like the real bridge, an unknown class, field or method throws BridgeError to the caller. On the
// desktop platform the bridge is absent and every call throws BridgeError.
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ds {

class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AndroidInstance;
struct AndroidValue;
struct EmulatedClass;
using AndroidArgs = std::vector<AndroidValue>;

// A handle to an object of the runtime; copies refer to the same object. Null when default made.
class AndroidObject {
public:
    AndroidObject() = default;
    explicit AndroidObject(std::shared_ptr<AndroidInstance> instance) : instance_(std::move(instance)) {}

    bool isNull() const { return !instance_; }
    const std::string& className() const;
    // Two overloads, not a default argument: AndroidValue is not complete here, and clang builds
    // the default list where it is declared.
    AndroidValue call(const std::string& method) const;
    AndroidValue call(const std::string& method, const AndroidArgs& args) const;
    void release() { instance_.reset(); } // this handle refers to nothing afterwards
    const std::shared_ptr<AndroidInstance>& instance() const { return instance_; }

private:
    std::shared_ptr<AndroidInstance> instance_;
};

// A value crossing the bridge: nothing (void or null), a primitive, a string or an object.
struct AndroidValue {
    std::variant<std::monostate, bool, int, double, std::string, AndroidObject> data;

    AndroidValue() = default;
    AndroidValue(bool v) : data(v) {}
    AndroidValue(int v) : data(v) {}
    AndroidValue(double v) : data(v) {}
    AndroidValue(const char* v) : data(std::string(v)) {}
    AndroidValue(std::string v) : data(std::move(v)) {}
    AndroidValue(AndroidObject v) : data(std::move(v)) {}

    bool isNull() const;
    // Typed reads throw BridgeError when the value is of another type.
    int asInt() const;
    bool asBool() const;
    const std::string& asString() const;
    const AndroidObject& asObject() const;
};

// A handle to a class of the runtime, released when it goes out of scope.
class AndroidClass {
public:
    explicit AndroidClass(const std::string& name); // throws BridgeError when the class is unknown
    ~AndroidClass() { release(); }
    AndroidClass(AndroidClass&& other) noexcept;
    AndroidClass& operator=(AndroidClass&& other) noexcept;
    AndroidClass(const AndroidClass&) = delete;
    AndroidClass& operator=(const AndroidClass&) = delete;

    const std::string& name() const { return name_; }
    AndroidValue getStatic(const std::string& field) const;
    AndroidValue callStatic(const std::string& method, const AndroidArgs& args = {}) const;
    AndroidObject newObject(const AndroidArgs& args = {}) const;
    void release(); // later use of this handle throws BridgeError

    static int openHandles(); // class handles made and not yet released

private:
    const EmulatedClass& open() const; // throws BridgeError after release
    std::string name_;
    const EmulatedClass* class_ = nullptr;
};

// The engine's Android player class; its static field holds the current activity.
inline constexpr const char* kPlayerClass = "org.doorsight.engine.Player";
inline constexpr const char* kCurrentActivityField = "currentActivity";

// What the emulated runtime recorded for a send intent started by the app.
struct ShareRecord {
    std::string action;
    std::string type;
    std::string text;
    std::string stream;       // the stream URI, "file://..." for a screenshot
    std::string chooserTitle; // empty when started without a chooser or with an empty title
    bool throughChooser = false;
    std::string file;         // the JSON record in the persistent data folder; empty when none was written
};

const std::vector<ShareRecord>& recordedShares();
void clearRecordedShares();

} // namespace ds
