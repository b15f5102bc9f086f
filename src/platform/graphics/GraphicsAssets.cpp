/*
 * Adds the mesh and material loaders to an asset library; each turns a reference into an asset, or
 * returns null with error filled in.
 */
#include "platform/graphics/GraphicsAssets.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetText.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/graphics/ObjLoader.h"
#include "platform/image/Texture.h"

#include <filesystem>

namespace ds {

void addGraphicsLoaders(AssetLibrary& library) {
    // Both loaders hold the library by reference, so it must outlive them.
    library.addLoader(Mesh::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        // Has to come before the extension test, which would refuse a built-in shape. That test is
        // case-sensitive, so "door.OBJ" is refused too.
        if (isBuiltinMeshReference(reference)) return makeBuiltinMesh(reference, error);
        if (std::filesystem::path(reference).extension() != ".obj") {
            error = "MESH: '" + reference + "' is neither an .obj file nor a built-in shape (box, plane, quad)";
            return nullptr;
        }
        std::string text;
        if (!readAssetText(library, "MESH", reference, text, error)) return nullptr;
        auto mesh = parseObj(text, error);
        // The parser sees only the text, so the reference is brought into its message here.
        if (!mesh) error = atReference(error, reference);
        return mesh;
    });
    library.addLoader(Material::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        std::string text;
        if (!readAssetText(library, "MATERIAL", reference, text, error)) return nullptr;
        // Textures come through the same library, and a failure there reaches parseMaterial as
        // textureError.
        auto loadTexture = [&library](const std::string& textureReference, std::string& textureError) {
            return library.load<Texture>(textureReference, &textureError);
        };
        auto material = parseMaterial(text, loadTexture, error);
        if (!material) error = atReference(error, reference);
        return material;
    });
}

} // namespace ds
