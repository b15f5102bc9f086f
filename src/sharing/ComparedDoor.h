#pragma once
// The second door of a comparison: a copy of a configuration's door model, in its colour, size and
// turning direction and with its handle, standing closed beside the door on show, in the
// configurator's preview and in the room (it hangs below the door, so it goes wherever the door is
// placed). The copy has no catalogue components: the series and door the user has chosen stay
// theirs; a sliding door's rails are not copied. Each door gets its label, name and price, above it in the preview.
// The copy goes as soon as the sheets show anything but the comparison, and then the configuration
// shown before the comparison comes back, unless the user kept one of the two.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "sharing/DoorConfiguration.h"

#include <optional>
#include <string>
#include <vector>

namespace ds {

class CurrentConfiguration;
class GameObject;
class Label;
class MeshRenderer;
class PanelManager;
class Transform;
class TypeRegistry;

class ComparedDoor : public Component {
public:
    Ref<CurrentConfiguration> configuration;
    Ref<Transform> door;            // the door model's root, which the copy stands beside
    Ref<Transform> leaf;            // the door's leaf: the door and its hardware hang below it
    Ref<PanelManager> sheets;
    Ref<Transform> comparePanel;    // the copy stays while this sheet is the current one
    std::vector<Ref<Label>> labels; // above the door on show, then above the copy
    float gap = 0.2f;               // between the two leaves, in the door's own units

    // Builds the copy of compared's door (none when the catalogue lacks it) and labels both doors;
    // a copy shown before goes first. before is what comes back when the comparison is left.
    void show(const std::string& shownName, const std::string& comparedName, const DoorConfiguration& compared,
              std::optional<DoorConfiguration> before = std::nullopt);
    void keepShown(); // leaving the comparison keeps the configuration on show
    void remove();    // takes the copy away; nothing comes back
    GameObject* model() const { return copy.get(); } // none while nothing is compared
    MeshRenderer* leafModel() const { return copyLeaf.get(); } // the copy's door leaf; none likewise

protected:
    void onLateUpdate() override;

private:
    // runtime state
    Ref<GameObject> copy;
    Ref<MeshRenderer> copyLeaf;
    std::vector<std::string> texts; // of the labels, as show set them
    std::optional<DoorConfiguration> restoreTo;

    bool comparing() const; // the comparison is the sheet the user is on
    void placeLabels();
    void hideLabels();
};

void registerComparedDoor(TypeRegistry& registry);

} // namespace ds
