/*
 * Gives each supported C++ type a set of static functions: type() describes it, toValue() stores a
 * member in a Value and fromValue() reads one back. TypeBuilder picks the traits from the member's
 * type when a field or operation is registered, so the choice falls at compile time. Failures come
 * back as text, empty on success, and each fromValue() writes its output only once the value has
 * been accepted. Lists and bindings build on the traits of their parts. redirectReferences() is a
 * separate path for copied components: the field is copied first, then its references are moved to
 * the copies.
 */
#pragma once
// How C++ field types map to reflected values: FieldTraits<T> describes the type and converts.
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/reflection/Binding.h"
#include "platform/reflection/EnumNames.h"
#include "platform/reflection/Value.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ds {

// Transform is kept apart from Component although both are references to components; the traits
// for Ref<C> choose between them.
enum class FieldKind { Bool, Int, UInt, Float, String, Enum, Vec2, Vec3, Color, Quat, Object, Transform, Component,
                       Asset, List, Binding };

// The converting constructor is what lets the traits write a bare kind, as in return
// {FieldKind::Bool}. The members after kind mean something for certain kinds and keep their
// defaults for the others.
struct FieldType {
    FieldType(FieldKind k = FieldKind::Int) : kind(k) {}
    FieldKind kind;
    std::type_index refType = typeid(void);   // Component: the referenced component type
    std::string assetType;                    // Asset: the asset kind, e.g. "Sprite"
    std::vector<std::string> enumNames;       // Enum: names by value, may be empty
    // Held by pointer because a type cannot contain itself by value; copies of a list's
    // description share the same element. Null for kinds other than List.
    std::shared_ptr<const FieldType> element; // List: the element type
    std::string describe() const;             // "a string", "a list of integers", ... for messages
};

// Where a copied tree's references go: the copy of an original inside the tree, null for others.
using Redirect = std::function<Object*(Object*)>;

// Points the references a value holds at their copies, for fields copied with their tree. Returns
// an error text when a copy is not of the referenced type, empty on success.
template <class T> std::string redirectReferences(T&, const Redirect&) { return {}; } // refers to nothing
// A reference that is null, or whose target has no copy, is left as it is, so a link from the tree
// to something outside still points at the original. On a type mismatch the old target also stays,
// and the caller decides what to do with it: TypeBuilder::field resets the member, while property
// skips the setter.
template <class C> std::string redirectReferences(Ref<C>& ref, const Redirect& copyOf) {
    Object* copy = ref ? copyOf(ref.get()) : nullptr;
    if (!copy) return {};
    C* typed = dynamic_cast<C*>(copy);
    if (!typed) return "the referenced component is of another type";
    ref = typed;
    return {};
}
std::string redirectReferences(Value& value, const Redirect& copyOf);
std::string redirectReferences(Binding& binding, const Redirect& copyOf);
// Stops at the first element that fails, with the elements before it already redirected, so after
// an error the list is a mix and should not be used as it stands. The index is put in front of the
// text, and nested lists give "element 2: element 0: ...".
template <class T> std::string redirectReferences(std::vector<T>& list, const Redirect& copyOf) {
    for (size_t i = 0; i < list.size(); ++i)
        if (std::string err = redirectReferences(list[i], copyOf); !err.empty()) return "element " + std::to_string(i) + ": " + err;
    return {};
}

// Declared without a body, so registering a member of an unsupported type fails to compile. The
// second parameter gives the enable_if specialisations below a place to switch themselves on or
// off.
template <class T, class = void> struct FieldTraits; // only the kinds below are reflectable

std::string typeMismatch(const FieldType& expected, const Value& got);

template <> struct FieldTraits<bool> {
    static FieldType type() { return {FieldKind::Bool}; }
    static Value toValue(bool v) { return v; }
    static std::string fromValue(const Value& v, bool& out) {
        if (!v.is<bool>()) return typeMismatch(type(), v);
        out = v.as<bool>();
        return {};
    }
};

// Covers every integer width and sign; bool is also integral in C++ and is excluded because it has
// its own traits above.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldType type() { return {std::is_unsigned_v<T> ? FieldKind::UInt : FieldKind::Int}; }
    static Value toValue(T v) { return static_cast<long long>(v); }
    // Whole numbers that arrive as floating point are accepted: 3.0 is read as 3, while 2.5
    // differs from its floor and is a type mismatch, as is NaN, which equals nothing. A negative
    // number for an unsigned field is an error instead of wrapping round to a large one.
    static std::string fromValue(const Value& v, T& out) {
        long long n = 0;
        if (v.is<long long>()) n = v.as<long long>();
        else if (v.is<double>() && std::floor(v.as<double>()) == v.as<double>()) n = static_cast<long long>(v.as<double>());
        else return typeMismatch(type(), v);
        if (std::is_unsigned_v<T> && n < 0) return "expected an unsigned integer, got " + std::to_string(n);
        out = static_cast<T>(n);
        return {};
    }
};

// Stored as double whatever the member's width, so float and double fields yield the same kind of
// value.
template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value toValue(T v) { return static_cast<double>(v); }
    static std::string fromValue(const Value& v, T& out) {
        if (!v.isNumber()) return typeMismatch(type(), v);
        out = static_cast<T>(v.number());
        return {};
    }
};

// True when EnumNames<E> is specialised with names(). The general template is only declared, so
// other enums simply do not satisfy this. The specialisation has to be visible before the enum's
// traits are first used, or the enum counts as one without names.
template <class E> concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names(); };

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Built on first use and kept for the life of the program, so the reference stays valid and
    // later calls cost nothing. Empty for an enum without EnumNames.
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> all = [] {
            if constexpr (NamedEnum<E>) return EnumNames<E>::names();
            else return std::vector<std::string>{};
        }();
        return all;
    }
    static FieldType type() {
        FieldType t{FieldKind::Enum};
        t.enumNames = names();
        return t;
    }
    // Written as the number, not the name; reading accepts both.
    static Value toValue(E v) { return static_cast<long long>(v); }
    // A name's position in the list is taken as the enumerator's value: with names {"Open",
    // "Closed"}, "Closed" gives 1. Enumerators therefore have to count up from 0 without gaps, in
    // the order of the names.
    static std::string fromValue(const Value& v, E& out) {
        if (v.is<std::string>()) {
            const auto& all = names();
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i] == v.as<std::string>()) {
                    out = static_cast<E>(i);
                    return {};
                }
            return "unknown name '" + v.as<std::string>() + "' for " + type().describe();
        }
        if (!v.is<long long>()) return typeMismatch(type(), v);
        const long long n = v.as<long long>();
        // With three names the accepted numbers are 0 to 2. An enum without names has no known
        // range, so any integer passes.
        if (const auto count = names().size(); count > 0 && (n < 0 || n >= static_cast<long long>(count)))
            return "value " + std::to_string(n) + " is out of range for " + type().describe();
        out = static_cast<E>(n);
        return {};
    }
};

// Shared by types that a Value holds directly, where reading is a check and a copy. The
// description is passed in because the base does not know which kind T stands for; each derived
// fromValue() hides this one, hence their qualified calls.
template <class T> struct PlainFieldTraits {
    static Value toValue(const T& v) { return v; }
    static std::string fromValue(const Value& v, T& out, const FieldType& t) {
        if (!v.is<T>()) return typeMismatch(t, v);
        out = v.as<T>();
        return {};
    }
};

template <> struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static FieldType type() { return {FieldKind::String}; }
    static std::string fromValue(const Value& v, std::string& out) { return PlainFieldTraits::fromValue(v, out, type()); }
};
template <> struct FieldTraits<Vec2> : PlainFieldTraits<Vec2> {
    static FieldType type() { return {FieldKind::Vec2}; }
    static std::string fromValue(const Value& v, Vec2& out) { return PlainFieldTraits::fromValue(v, out, type()); }
};
template <> struct FieldTraits<Vec3> : PlainFieldTraits<Vec3> {
    static FieldType type() { return {FieldKind::Vec3}; }
    static std::string fromValue(const Value& v, Vec3& out) { return PlainFieldTraits::fromValue(v, out, type()); }
};
template <> struct FieldTraits<Color> : PlainFieldTraits<Color> {
    static FieldType type() { return {FieldKind::Color}; }
    static std::string fromValue(const Value& v, Color& out) { return PlainFieldTraits::fromValue(v, out, type()); }
};
template <> struct FieldTraits<Quat> : PlainFieldTraits<Quat> {
    static FieldType type() { return {FieldKind::Quat}; }
    static std::string fromValue(const Value& v, Quat& out) { return PlainFieldTraits::fromValue(v, out, type()); }
};

template <> struct FieldTraits<Ref<GameObject>> {
    static FieldType type() { return {FieldKind::Object}; }
    // Cast to Object* because a Value keeps object references under that one type, and fromValue()
    // asks for exactly it.
    static Value toValue(const Ref<GameObject>& r) { return static_cast<Object*>(r.get()); }
    // An empty value and a null object both clear the reference. A component is accepted in place
    // of an object and stands for the object it sits on.
    static std::string fromValue(const Value& v, Ref<GameObject>& out) {
        if (v.isNone()) { out = nullptr; return {}; }
        if (!v.is<Object*>()) return typeMismatch(type(), v);
        Object* o = v.as<Object*>();
        if (!o) { out = nullptr; return {}; }
        if (auto* go = dynamic_cast<GameObject*>(o)) { out = go; return {}; }
        if (auto* c = dynamic_cast<Component*>(o)) { out = &c->gameObject(); return {}; }
        return "expected an object reference";
    }
};

// Needs the full definition of C, since a forward declaration is not enough for is_base_of or
// dynamic_cast.
template <class C> struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static FieldType type() {
        FieldType t{std::is_same_v<C, Transform> ? FieldKind::Transform : FieldKind::Component};
        // Set for Transform as well as for Component.
        t.refType = typeid(C);
        return t;
    }
    static Value toValue(const Ref<C>& r) { return static_cast<Object*>(r.get()); }
    static std::string fromValue(const Value& v, Ref<C>& out) {
        if (v.isNone()) { out = nullptr; return {}; }
        if (!v.is<Object*>()) return typeMismatch(type(), v);
        Object* o = v.as<Object*>();
        if (!o) { out = nullptr; return {}; }
        // A component of the right type is taken directly; a game object is searched for one. The
        // two failures have different texts, so a message tells a missing component from a wrong
        // one.
        if (auto* c = dynamic_cast<C*>(o)) { out = c; return {}; }
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (C* c = go->getComponent<C>()) { out = c; return {}; }
            return "object '" + go->name() + "' has no component of the referenced type";
        }
        return "the referenced component is of another type";
    }
};

// Assets are shared, so reading or writing a field copies the pointer and not the asset. A must
// provide kAssetType, which names the kind in the description and in errors.
template <class A> struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static FieldType type() {
        FieldType t{FieldKind::Asset};
        t.assetType = A::kAssetType;
        return t;
    }
    static Value toValue(const std::shared_ptr<A>& a) { return std::static_pointer_cast<Asset>(a); }
    static std::string fromValue(const Value& v, std::shared_ptr<A>& out) {
        if (v.isNone()) { out = nullptr; return {}; }
        if (!v.is<std::shared_ptr<Asset>>()) return typeMismatch(type(), v);
        auto a = std::dynamic_pointer_cast<A>(v.as<std::shared_ptr<Asset>>());
        // The cast gives null both for a null pointer and for an asset of another kind. Only the
        // second is an error; the first clears the field.
        if (!a && v.as<std::shared_ptr<Asset>>()) return std::string("expected an asset of kind ") + A::kAssetType;
        out = std::move(a);
        return {};
    }
};

// Works for any element type that has traits and a default constructor, lists of lists included.
template <class T> struct FieldTraits<std::vector<T>> {
    static FieldType type() {
        FieldType t{FieldKind::List};
        t.element = std::make_shared<FieldType>(FieldTraits<T>::type());
        return t;
    }
    static Value toValue(const std::vector<T>& list) {
        Value::List out;
        out.reserve(list.size());
        for (const auto& e : list) out.push_back(FieldTraits<T>::toValue(e));
        return out;
    }
    static std::string fromValue(const Value& v, std::vector<T>& out) {
        if (!v.is<Value::List>()) return typeMismatch(type(), v);
        const auto& list = v.as<Value::List>();
        // Converted into a separate list, so when element 3 of 5 is bad the field keeps its old
        // contents instead of a half-read list.
        std::vector<T> result(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            std::string err = FieldTraits<T>::fromValue(list[i], result[i]);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        out = std::move(result);
        return {};
    }
};

template <> struct FieldTraits<Binding> {
    static FieldType type() { return {FieldKind::Binding}; }
    // a binding travels as [target, operation, argument]
    static Value toValue(const Binding& b) {
        return Value::List{Value(static_cast<Object*>(b.target.get())), Value(b.operation), b.argument};
    }
    // Checks the shape only: three entries, a component reference, and a string for the operation.
    // Whether the target has that operation, and accepts the argument, is not looked at here. A
    // null target is accepted, and a game object given as target is resolved through getComponent
    // like any other component reference.
    static std::string fromValue(const Value& v, Binding& out) {
        if (!v.is<Value::List>() || v.as<Value::List>().size() != 3) return typeMismatch(type(), v);
        const auto& l = v.as<Value::List>();
        Ref<Component> target;
        std::string err = FieldTraits<Ref<Component>>::fromValue(l[0], target);
        if (!err.empty()) return err;
        if (!l[1].is<std::string>()) return "expected an operation name";
        out = Binding{target, l[1].as<std::string>(), l[2]};
        return {};
    }
};

} // namespace ds
