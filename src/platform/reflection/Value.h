/*
 * Stores one value in a variant and lets callers ask for its kind before they read it. The
 * constructors widen int to long long and float to double, which leaves one integer and one
 * floating kind to test for. A default-made value holds monostate, which isNone() reports.
 */
#pragma once
// A reflected field value or operation argument, independent of the C++ type of the field.
#include "platform/math/Math.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ds {

class Object;
class Asset;

struct Value {
    using List = std::vector<Value>;
    using Data = std::variant<std::monostate, bool, long long, double, std::string, Vec2, Vec3, Color, Quat,
                              Object*, std::shared_ptr<Asset>, List>;
    Data data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(static_cast<long long>(v)) {}
    Value(long long v) : data(v) {}
    Value(double v) : data(v) {}
    Value(float v) : data(static_cast<double>(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    // Without this overload a string literal would become a bool, since that built-in conversion
    // is preferred to the one to std::string.
    Value(const char* v) : data(std::string(v)) {}
    Value(Vec2 v) : data(v) {}
    Value(Vec3 v) : data(v) {}
    Value(Color v) : data(v) {}
    Value(Quat v) : data(v) {}
    Value(Object* v) : data(v) {}
    Value(std::shared_ptr<Asset> v) : data(std::move(v)) {}
    Value(List v) : data(std::move(v)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(data); }
    bool isNumber() const { return std::holds_alternative<long long>(data) || std::holds_alternative<double>(data); }
    template <class T> bool is() const { return std::holds_alternative<T>(data); }
    // Throws std::bad_variant_access when another kind is held, so ask is<T>() first.
    template <class T> const T& as() const { return std::get<T>(data); }
    double number() const; // 0 when not a number
    const char* kindName() const; // "a string", "a number", ... for error messages
    // Kinds must match too: Value(1) and Value(1.0) are unequal.
    bool operator==(const Value&) const = default;
};

} // namespace ds
