#pragma once

namespace ds {
class TypeRegistry;
// Registers the engine's own component types; part of the central registration list.
void registerPlatformTypes(TypeRegistry& registry);
} // namespace ds
