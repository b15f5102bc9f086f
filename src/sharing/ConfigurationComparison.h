#pragma once
// Two kept configurations side by side: for each its door's picture, its name, door and price, and
// its colour, hardware and opening. The first is put on the door on show and the second stands
// beside it as a copy (comparedDoor), in the preview and in the room. A tap on either side opens
// that one; leaving otherwise brings back the configuration shown before.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "sharing/ConfigurationStore.h"

#include <vector>

namespace ds {

class ComparedDoor;
class CurrentConfiguration;
class Image;
class Label;
class PanelManager;
class Transform;
class TypeRegistry;

class ConfigurationComparison : public Component {
public:
    Ref<CurrentConfiguration> configuration;
    std::vector<Ref<Image>> pictures; // left, right
    std::vector<Ref<Label>> names;
    std::vector<Ref<Label>> details;
    Ref<PanelManager> sheets;
    Ref<Transform> comparePanel; // this sheet
    Ref<ComparedDoor> comparedDoor; // unset: the sheet alone compares

    void compare(const KeptConfiguration& left, const KeptConfiguration& right);
    void open(int side); // 0 left, 1 right: bound to the sides' buttons

private:
    // runtime state
    std::vector<KeptConfiguration> shown;
};

// "Antraciet, Lyra chroom, rechts draaiend": the choices besides the door, as a customer reads them.
std::string choicesLine(const DoorConfiguration& configuration, const std::string& beslagName);

void registerConfigurationComparison(TypeRegistry& registry);

} // namespace ds
