#pragma once

namespace ds {
class TypeRegistry;
// Registers the door catalogue's component types; part of the central registration list.
void registerCatalogueTypes(TypeRegistry& registry);
} // namespace ds
