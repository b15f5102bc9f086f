#pragma once
// Wavefront OBJ meshes: v, vt, vn and f (triangles or larger polygons, fanned; 1-based or negative
// indices). Each material named by "usemtl" gets its own submesh, in order of first use; faces
// before any "usemtl" form the first submesh. Other statements are ignored.
// OBJ is right-handed with counter-clockwise front faces: x is mirrored and the winding reversed so
// that a model looks as authored in our left-handed space. Normals are computed when a face lacks
// them.
#include "platform/graphics/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace ds {

// The mesh, or none with error set to "OBJ: line N: what is wrong".
std::shared_ptr<Mesh> parseObj(std::string_view text, std::string& error);

} // namespace ds
