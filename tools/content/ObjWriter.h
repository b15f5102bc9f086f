#pragma once
// Writes meshes as Wavefront OBJ that the engine's OBJ loader reads back unchanged: x is mirrored
// and the winding reversed on the way out, as the loader undoes both on the way in. Submesh i is
// written under "usemtl part<i>".
#include "platform/graphics/Mesh.h"

#include <string>

namespace ds::content {

std::string objText(const Mesh& mesh, const std::string& comment);

} // namespace ds::content
