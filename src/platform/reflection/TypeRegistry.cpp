/*
 * Holds the table of reflected types and the lookups that run on it. Registration enters or renews
 * a TypeInfo through insert(); searches by name or address start at a type and climb the base
 * links, so a derived type's entry wins over one of the same name in its base. Setting a field and
 * invoking an operation build on these searches and return an error text, empty on success. Each
 * insert() and clear() raises the generation number.
 */
#include "platform/reflection/TypeRegistry.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace ds {

std::string FieldType::describe() const {
    switch (kind) {
    case FieldKind::Bool: return "a bool";
    case FieldKind::Int: return "an integer";
    case FieldKind::UInt: return "an unsigned integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Enum: {
        if (enumNames.empty()) return "an enum number";
        std::string s = "one of";
        // The first name follows a space, later ones a comma: "Off" and "On" give "one of Off,
        // On".
        for (size_t i = 0; i < enumNames.size(); ++i) s += (i ? ", " : " ") + enumNames[i];
        return s;
    }
    case FieldKind::Vec2: return "a 2D vector";
    case FieldKind::Vec3: return "a 3D vector";
    case FieldKind::Color: return "a colour";
    case FieldKind::Quat: return "a rotation";
    case FieldKind::Object: return "an object reference";
    case FieldKind::Transform: return "a transform reference";
    case FieldKind::Component: {
        // Looked up when the message is built, so the referenced type may be registered after the
        // field that names it.
        const TypeInfo* t = TypeRegistry::global().find(refType);
        return t ? "a reference to a " + t->name : "a component reference";
    }
    case FieldKind::Asset: return "an asset of kind " + assetType;
    case FieldKind::List: return "a list of " + (element ? element->describe() : std::string("values"));
    case FieldKind::Binding: return "an operation binding";
    }
    return "a value";
}

// A Value does not record which component type a reference should have, so a copy of whatever type
// is accepted and the result is always empty. Lists are walked to any depth.
std::string redirectReferences(Value& value, const Redirect& copyOf) {
    if (Object** target = std::get_if<Object*>(&value.data)) {
        if (Object* copy = *target ? copyOf(*target) : nullptr) *target = copy;
    } else if (Value::List* list = std::get_if<Value::List>(&value.data)) {
        for (Value& element : *list) redirectReferences(element, copyOf);
    }
    return {};
}

// The target goes first; if its copy is of the wrong type, the argument is left as it was.
std::string redirectReferences(Binding& binding, const Redirect& copyOf) {
    if (std::string err = redirectReferences(binding.target, copyOf); !err.empty()) return err;
    return redirectReferences(binding.argument, copyOf);
}

std::string typeMismatch(const FieldType& expected, const Value& got) {
    return "expected " + expected.describe() + ", got " + got.kindName();
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == opName) return &op;
    return nullptr;
}

// Nearest type first, which is the order invoke() tries them in.
std::vector<const OperationInfo*> TypeInfo::findOperations(std::string_view opName) const {
    std::vector<const OperationInfo*> out;
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == opName) out.push_back(&op);
    return out;
}

// Compares the address each field's accessor gives for this very owner, so the address must point
// into that same component. Fields without an accessor are passed over.
const FieldInfo* TypeInfo::findFieldAt(const Component& owner, const void* address) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.address && f.address(owner) == address) return &f;
    return nullptr;
}

// Base fields come first, the reverse of the search order. A name registered in both base and
// derived type appears twice.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->allFields();
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

// Compares descriptions by address, so both must come from the same registry. A type counts as
// being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::string TypeInfo::setField(Component& target, std::string_view fieldName, const Value& value) const {
    const FieldInfo* f = findField(fieldName);
    if (!f) return name + " has no field '" + std::string(fieldName) + "'";
    std::string err = f->set(target, value);
    return err.empty() ? err : name + "." + f->name + ": " + err;
}

std::string TypeInfo::invoke(Component& target, std::string_view opName, const Value& argument) const {
    const std::vector<const OperationInfo*> ops = findOperations(opName);
    if (ops.empty()) return name + " has no operation '" + std::string(opName) + "'";
    // an operation refuses an argument of another type before it runs, so the next one may take it
    std::string first;
    for (const OperationInfo* op : ops) {
        std::string err = op->invoke(target, argument);
        if (err.empty()) return err;
        // Keeps the first refusal, which is the one from the most derived type; later ones are
        // dropped.
        if (first.empty()) first = name + "." + op->name + ": " + err;
    }
    return first;
}

// Created on the first call, so it does not depend on the order in which other static objects are
// set up.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::insert(std::string name, std::type_index type) {
    ++generation_;
    // Checked before the tables change, so a name clash leaves them as they were. The same type
    // under the same name passes and is renewed below.
    if (auto named = byName_.find(name); named != byName_.end() && named->second->type != type)
        throw std::logic_error("TypeRegistry: '" + name +
                               "' is registered for another type already; give one of them another name");
    TypeInfo* info = nullptr;
    if (auto known = byType_.find(type); known != byType_.end()) {
        // registered again (several engines in one run): the description starts afresh, and types
        // that name it as their base keep pointing at it
        info = known->second;
        // The old name may differ from the new one, and it must be erased before the reset wipes
        // it.
        byName_.erase(info->name);
        *info = TypeInfo{};
    } else {
        types_.push_back(std::make_unique<TypeInfo>());
        info = types_.back().get();
    }
    info->name = std::move(name);
    info->type = type;
    // Uses info->name because the parameter was moved from above.
    byName_[info->name] = info;
    byType_[type] = info;
    return *info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Both maps hold plain pointers into types_, so all three are emptied together. TypeInfo pointers
// obtained earlier must not be used afterwards.
void TypeRegistry::clear() {
    byName_.clear();
    byType_.clear();
    types_.clear();
    ++generation_;
}

// In order of first registration; a renewed type keeps its place.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

} // namespace ds
