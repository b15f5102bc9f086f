/*
 * Registers the renderer and light types with the given registry, but the asset loaders with the
 * global library.
 */
#include "platform/graphics/GraphicsTypes.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/graphics/GraphicsAssets.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"

namespace ds {

void registerGraphicsTypes(TypeRegistry& r) {
    registerMeshRenderer(r);
    registerLight(r);
    addGraphicsLoaders(AssetLibrary::global());
}

} // namespace ds
