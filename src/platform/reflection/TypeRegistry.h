#pragma once
// Reflection of component types: the fields scene data sets (in declaration order) and the
// operations it may call by name. Each type registers in its .cpp, and the registration is the
// one place a field's name is written:
//   r.add<SeriesManager>("SeriesManager")
//       .field("initialSerie", &SeriesManager::initialSerie)
//       .field("productInfo", &SeriesManager::productInfo, Required)
//       .operation("activateSerie", &SeriesManager::activateSerie);
#include "platform/core/StringHash.h"
#include "platform/reflection/FieldType.h"
#include "platform/reflection/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ds {

class Component;

// A Required field is a reference the component cannot work without: `doorsight check` reports
// one left unset.
enum FieldUse { Optional, Required };

struct FieldInfo {
    std::string name;
    FieldType type;
    bool required = false;
    std::function<const void*(const Component&)> address; // where the member lives; empty for properties
    std::function<Value(const Component&)> get;
    std::function<std::string(Component&, const Value&)> set; // returns an error text, empty on success
    // Copies the value from one component to another of the type, its references redirected;
    // returns an error text (the field then stays as it was made), empty on success.
    std::function<std::string(const Component& from, Component& to, const Redirect& copyOf)> copy;
};

struct OperationInfo {
    std::string name;
    bool hasArgument = false;
    FieldType argumentType;
    std::function<std::string(Component&, const Value&)> invoke; // error text, empty on success
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* findField(std::string_view name) const;        // own, then base fields
    const OperationInfo* findOperation(std::string_view name) const; // own, then base operations
    // Every operation of that name, own first: one name may take different argument types.
    std::vector<const OperationInfo*> findOperations(std::string_view name) const;
    const FieldInfo* findFieldAt(const Component& owner, const void* address) const; // by member
    std::vector<const FieldInfo*> allFields() const;                 // base fields first
    bool isA(const TypeInfo& other) const;                           // same type or derived

    // Errors name the type and the member: "SeriesManager has no field 'x'".
    std::string setField(Component& target, std::string_view field, const Value& value) const;
    // Calls the first operation of that name that accepts the argument.
    std::string invoke(Component& target, std::string_view operation, const Value& argument = {}) const;
};

template <class T> class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& global();

    // Registers T under name, or describes T afresh under that name when it was registered before.
    // Throws std::logic_error when another type has the name: a scene file would get the wrong type.
    template <class T> TypeBuilder<T> add(std::string name);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;
    void clear(); // forgets every type, so test fixtures start from a known set
    // Changes whenever a type is registered; look-ups cached elsewhere are valid while it stays.
    std::uint64_t generation() const { return generation_; }

private:
    TypeInfo& insert(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> byName_; // scene loads ask per component
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Fluent registration of one type.
template <class T> class TypeBuilder {
public:
    TypeBuilder(const TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // B must be registered in the same registry first; throws std::logic_error when it is not.
    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "the base must be a base class of the type");
        info_.base = registry_.find(typeid(B));
        if (!info_.base)
            throw std::logic_error("TypeRegistry: the base of " + info_.name +
                                   " is not registered; register it before " + info_.name);
        return *this;
    }

    template <class M> TypeBuilder& field(std::string name, M T::*member, FieldUse use = Optional) {
        FieldInfo f;
        f.name = name;
        f.type = FieldTraits<M>::type();
        f.required = use == Required;
        f.address = [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); };
        f.get = [member](const Component& c) { return FieldTraits<M>::toValue(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Value& v) { return FieldTraits<M>::fromValue(v, static_cast<T&>(c).*member); };
        f.copy = [member](const Component& from, Component& to, const Redirect& copyOf) {
            M& value = static_cast<T&>(to).*member;
            value = static_cast<const T&>(from).*member;
            std::string err = redirectReferences(value, copyOf);
            if (!err.empty()) value = M{};
            return err;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors, for members whose setting has effects.
    // The setter may take the value or a const reference to it.
    template <class V, class S> TypeBuilder& property(std::string name, V (T::*getter)() const, void (T::*setter)(S)) {
        using Plain = std::decay_t<V>;
        static_assert(std::is_same_v<Plain, std::decay_t<S>>, "getter and setter disagree on the type");
        FieldInfo f;
        f.name = name;
        f.type = FieldTraits<Plain>::type();
        f.get = [getter](const Component& c) { return FieldTraits<Plain>::toValue((static_cast<const T&>(c).*getter)()); };
        f.set = [setter](Component& c, const Value& v) {
            Plain tmp{};
            std::string err = FieldTraits<Plain>::fromValue(v, tmp);
            if (err.empty()) (static_cast<T&>(c).*setter)(tmp);
            return err;
        };
        f.copy = [getter, setter](const Component& from, Component& to, const Redirect& copyOf) {
            Plain value = (static_cast<const T&>(from).*getter)();
            std::string err = redirectReferences(value, copyOf);
            if (err.empty()) (static_cast<T&>(to).*setter)(value);
            return err;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R> TypeBuilder& operation(std::string name, R (T::*method)()) {
        OperationInfo op;
        op.name = name;
        op.invoke = [method](Component& c, const Value&) {
            (static_cast<T&>(c).*method)();
            return std::string();
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class R, class A> TypeBuilder& operation(std::string name, R (T::*method)(A)) {
        using Plain = std::decay_t<A>;
        OperationInfo op;
        op.name = name;
        op.hasArgument = true;
        op.argumentType = FieldTraits<Plain>::type();
        op.invoke = [method](Component& c, const Value& v) {
            Plain arg{};
            std::string err = FieldTraits<Plain>::fromValue(v, arg);
            if (err.empty()) (static_cast<T&>(c).*method)(arg);
            return err;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    const TypeRegistry& registry_;
    TypeInfo& info_;
};

template <class T> TypeBuilder<T> TypeRegistry::add(std::string name) {
    TypeInfo& info = insert(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    return TypeBuilder<T>(*this, info);
}

} // namespace ds
