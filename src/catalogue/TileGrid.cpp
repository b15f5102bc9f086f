/*
 * Builds the choice tiles by copying templates, and finds a tile's parts by two fixed child names.
 * The cell for the next tile belongs to the caller: placeTile reads it and moves it on, so a run
 * of tiles must pass the same column and row from call to call. The completeness check goes
 * through the same two lookups that callers use to fill a tile.
 */
#include "catalogue/TileGrid.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"

namespace ds {
namespace {

constexpr const char* kPreviewParent = "voorbeeld";
constexpr const char* kNameLabelParent = "Label product name";

// Searches depth first, an object's own label before those of its children. An object switched off
// ends the search in its whole branch.
Label* firstShownLabel(const GameObject& object) {
    if (!object.activeSelf()) return nullptr;
    if (Label* own = object.getComponent<Label>()) return own;
    for (Transform* child : object.transform().children())
        if (Label* found = firstShownLabel(child->gameObject())) return found;
    return nullptr;
}

} // namespace

GameObject* placeTile(const TileGrid& grid, const GameObject& tileTemplate, Transform& container, int& column, int& row) {
    GameObject* tile = instantiate(tileTemplate, &container);
    tile->transform().setLocalRotation(Quat(1, 0, 0, 0));
    // Rows grow downwards, hence the minus: pitches 10 and 20 put column 2, row 1 at (20, -20, 0).
    tile->transform().setLocalPosition(Vec3(grid.columnPitch * static_cast<float>(column), -grid.rowPitch * static_cast<float>(row), 0));
    column += 1;
    if (column >= grid.perRow) {
        column = 0;
        row += 1;
    }
    return tile;
}

GameObject* placePreview(const GameObject& previewTemplate, Transform& holder, const GameObject& tile) {
    GameObject* preview = instantiate(previewTemplate, &holder);
    preview->transform().setLocalPosition(Vec3(0));
    preview->setLayer(tile.layer());
    return preview;
}

Transform* tilePreviewParent(const GameObject& tile) { return tile.transform().find(kPreviewParent); }

Label* tileNameLabel(const GameObject& tile) {
    Transform* holder = tile.transform().find(kNameLabelParent);
    return holder ? firstShownLabel(holder->gameObject()) : nullptr;
}

std::string tilePartsProblem(const GameObject& tile, const std::string& where) {
    // The text follows where directly, so where must bring its own trailing space.
    if (!tilePreviewParent(tile)) return where + "has no child named \"voorbeeld\"";
    if (!tileNameLabel(tile)) return where + "has no shown text label under \"Label product name\"";
    return {};
}

} // namespace ds
