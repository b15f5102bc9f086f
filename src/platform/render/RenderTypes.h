#pragma once

namespace ds {
class TypeRegistry;
// The rendering components scene data can name.
void registerRenderTypes(TypeRegistry& r);
} // namespace ds
