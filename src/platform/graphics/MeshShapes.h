#pragma once
// Built-in meshes, centred on the origin, named in asset references as
//   "box" / "box:1.5" / "box:0.9,2.1,0.04"   width (x), height (y), depth (z); one number for a cube
//   "plane" / "plane:4,3"                      width (x), depth (z), facing up
//   "quad" / "quad:2,1"                        width (x), height (y), facing -z (towards a camera
//                                              that looks along +z)
// Sizes default to 1. Triangles wind clockwise seen from the side their normal points to.
#include "platform/graphics/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace ds {

std::shared_ptr<Mesh> makeBoxMesh(const Vec3& size);
std::shared_ptr<Mesh> makePlaneMesh(const Vec2& size);
std::shared_ptr<Mesh> makeQuadMesh(const Vec2& size);

bool isBuiltinMeshReference(std::string_view reference); // names one of the shapes above
// The shape a reference names, named after the reference; none (and error set) when the
// reference is malformed.
std::shared_ptr<Mesh> makeBuiltinMesh(std::string_view reference, std::string& error);

} // namespace ds
