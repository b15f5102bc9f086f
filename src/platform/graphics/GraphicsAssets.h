#pragma once
// Loaders of the graphics assets:
//   "Mesh"      a built-in shape ("box:0.9,2.1,0.04", see MeshShapes.h) or an OBJ file under assets/
//   "Material"  a JSON file under assets/ (see Material.h); its texture through the library
namespace ds {
class AssetLibrary;
void addGraphicsLoaders(AssetLibrary& library);
} // namespace ds
