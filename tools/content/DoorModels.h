#pragma once
// The 3D doors and hardware of the built-in catalogue, made from their dimensions. Metres; a door
// stands with its origin on the floor at the leaf's centre, its front facing -z (towards a camera
// looking along +z). Hardware has its origin where it meets the door's front face and reaches
// out towards -z; its mirrored twin for the back face is the same mesh under a (1, 1, -1) scale
// at the door's mid-plane.
#include "catalogue/DoorSize.h"
#include "platform/graphics/Mesh.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ds::content {

inline constexpr float kLeafWidth = kModelLeafWidth;
inline constexpr float kLeafHeight = kModelLeafHeight;
inline constexpr float kLeafThickness = kModelLeafThickness;

// Where the hardware sits on the front of a leaf, in door space: a handle of a turning door, a grip
// of a sliding door, for the Vesper series, the Vesper Ultra series and every other series.
struct HardwareSpots {
    Vec3 vesper, vesperUltra, other;
};
inline constexpr HardwareSpots kTurningSpots{{0.40f, 1.00f, -0.02f}, {0.40f, 1.10f, -0.02f}, {0.40f, 1.05f, -0.02f}};
inline constexpr HardwareSpots kSlidingSpots{{0.40f, 1.00f, -0.02f}, {0.40f, 1.10f, -0.02f}, {0.39f, 1.05f, -0.02f}};

// A model and the material of each of its submeshes, in order (asset references).
struct Model {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> materials;
};

// Leaf kinds, written in the door table as
//   flat | panels:N (raised panels) | grooves:N (milled grooves) | glass:N (a glass pane with N
//   rods across) | leaded:N (leaded glass, N panes across) | sliding (a flat leaf hung on its rail)
enum class LeafKind { Flat, Panels, Grooves, Glass, Leaded, Sliding };

struct LeafDesign {
    LeafKind kind = LeafKind::Flat;
    int count = 0;    // panels, grooves, rods or panes
    int rodWidth = 0; // millimetres; rods of glass leaves, 20 mm when 0
    // File-name stem shared by every door with this leaf, e.g. "glass3-r40".
    std::string stem() const;
};

// None, with error set, when the text is not one of the kinds above.
std::optional<LeafDesign> parseLeafDesign(std::string_view text, int rodWidth, std::string& error);
Model makeLeaf(const LeafDesign& design);

// Hardware shapes: lever | leverSquare | grip (recessed grip of sliding doors) | bar:LENGTH_MM
// (a bar pull) | rosette (a key rosette).
std::optional<std::string> hardwareShapeProblem(std::string_view shape); // none when the shape is known
// The shape's mesh (one submesh, drawn with the item's finish); none for an unknown shape.
std::shared_ptr<Mesh> makeHardware(std::string_view shape);

// Rails of the sliding systems, above a leaf standing at the origin and mounted on the wall behind
// it: flat | square | round | covered (a pelmet over the rail).
std::optional<std::string> railProblem(std::string_view profile); // none when the profile is known
std::shared_ptr<Mesh> makeRail(std::string_view profile);          // none for an unknown profile

} // namespace ds::content
