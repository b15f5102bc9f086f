#pragma once

namespace ds {
class TypeRegistry;
void registerGraphicsTypes(TypeRegistry& r); // MeshRenderer, Light; the Mesh and Material loaders
} // namespace ds
