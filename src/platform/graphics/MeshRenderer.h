#pragma once
// Draws a mesh with a list of shared materials: material i draws submesh i.
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"

#include <memory>
#include <vector>

namespace ds {

class Material;
class Mesh;
class TypeRegistry;

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;                       // none: nothing drawn
    std::vector<std::shared_ptr<Material>> materials; // shared, not copied: edits show everywhere

    Material* material(size_t submesh) const; // none when the list is shorter (the submesh is not drawn)
    bool isVisible() const;                   // active and enabled, with a mesh
    Mat4 localToWorld() const;                // where the mesh is drawn
    // The world-space box around the mesh; a zero box at the object's position without a mesh.
    Bounds worldBounds() const;
};

void registerMeshRenderer(TypeRegistry& r);

} // namespace ds
