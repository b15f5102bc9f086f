/*
 * Answers questions about a renderer's visibility, placement and bounds from its mesh, material
 * list and transform, and registers its two fields for reflection.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

Material* MeshRenderer::material(size_t submesh) const {
    // The pointer is borrowed from the list. An entry that is itself null gives nullptr too, just
    // like a list that is too short.
    return submesh < materials.size() ? materials[submesh].get() : nullptr;
}

bool MeshRenderer::isVisible() const { return isActiveAndEnabled() && mesh != nullptr; }

Mat4 MeshRenderer::localToWorld() const { return transform().localToWorld(); }

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) {
        return {transform().position(), Vec3(0)};
    }
    return mesh->bounds().transformed(localToWorld());
}

void registerMeshRenderer(TypeRegistry& r) {
    r.add<MeshRenderer>("MeshRenderer").field("mesh", &MeshRenderer::mesh).field("materials", &MeshRenderer::materials);
}

} // namespace ds
