#pragma once
// Reads the registration of scene types the way scene files see it, for tests of field tables.
#include "platform/core/Component.h"
#include "platform/reflection/TypeRegistry.h"

#include <string>
#include <vector>

namespace ds::test {

// The field names scene files use for the type, base fields first; {"<not registered>"} if unknown.
inline std::vector<std::string> registeredFieldNames(const std::string& type) {
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info) return {"<not registered>"};
    std::vector<std::string> names;
    for (const FieldInfo* f : info->allFields()) names.push_back(f->name);
    return names;
}

// What a new component of the type holds in the field; a "<...>" string when there is no such field.
inline Value newComponentValue(const std::string& type, const std::string& field) {
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info || !info->create) return "<not registered>";
    const FieldInfo* f = info->findField(field);
    if (!f) return "<no field " + field + ">";
    return f->get(*info->create());
}

} // namespace ds::test
