#pragma once

namespace ds {
class TypeRegistry;
// Registers the placement component types; part of the central registration list.
void registerPlacementTypes(TypeRegistry& registry);
} // namespace ds
