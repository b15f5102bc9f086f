#pragma once

namespace ds {
class TypeRegistry;
// Registers the application shell's component types; part of the central registration list.
void registerShellTypes(TypeRegistry& registry);
} // namespace ds
