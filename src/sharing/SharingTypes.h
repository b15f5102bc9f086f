/*
 * Declares the single entry point that registers the sharing components.
 */
#pragma once

namespace ds {

class TypeRegistry;

void registerSharingTypes(TypeRegistry& registry);

} // namespace ds
