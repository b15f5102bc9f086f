#pragma once

namespace ds {
class TypeRegistry;
// Registers the hardware, colour and opening-option component types; part of the central list.
void registerOptionsTypes(TypeRegistry& registry);
} // namespace ds
