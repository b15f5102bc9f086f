#pragma once

namespace ds {
class TypeRegistry;
void registerGraphicsTypes(TypeRegistry& r); // MeshRenderer, Light
} // namespace ds
