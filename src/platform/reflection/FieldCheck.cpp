/*
 * Turns a member's address into its registered name by searching the owner's type description, and
 * builds the qualified name and the error line from that. An owner without a description also
 * gives "?".
 */
#include "platform/reflection/FieldCheck.h"

#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"

#include <string>

namespace ds {

std::string_view fieldNameAt(const Component& owner, const void* address) {
    if (const TypeInfo* type = owner.typeInfo())
        if (const FieldInfo* field = type->findFieldAt(owner, address)) return field->name;
    return "?";
}

std::string qualifiedFieldNameAt(const Component& owner, const void* address) {
    return owner.typeName() + "." + std::string(fieldNameAt(owner, address));
}

void reportUnset(const Component& owner, const void* address) {
    logError(qualifiedFieldNameAt(owner, address) + " is not set", &owner);
}

} // namespace ds
