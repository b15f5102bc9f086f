#pragma once
// The grids of choice tiles (doors, hardware): tiles copied from a template into a container,
// placed row by row from the container's top left. Every tile template has a preview parent
// "voorbeeld" and a name label under "Label product name".
#include <string>

namespace ds {

class GameObject;
class Label;
class Transform;

struct TileGrid {
    float columnPitch = 0;
    float rowPitch = 0;
    int perRow = 1;
};

// Copies tileTemplate into container at the cell (column, row), upright, and moves the cell on:
// along the row, then to the start of the next one. The copy is returned.
GameObject* placeTile(const TileGrid& grid, const GameObject& tileTemplate, Transform& container, int& column, int& row);
// Copies previewTemplate into holder, at its origin and on the tile's layer.
GameObject* placePreview(const GameObject& previewTemplate, Transform& holder, const GameObject& tile);

Transform* tilePreviewParent(const GameObject& tile); // "voorbeeld", none without
// The first label at or below "Label product name" on objects whose own flag is on; none without.
Label* tileNameLabel(const GameObject& tile);
// What the tile template lacks of the parts every tile has, prefixed by where; empty when complete.
std::string tilePartsProblem(const GameObject& tile, const std::string& where);

} // namespace ds
