#pragma once
// The door configuration on show: read from the registries and applied to them through the same
// operations the user's taps call. Before the first frame is drawn it restores the configuration
// of the last run (a choice the catalogue no longer has keeps its default, with one warning), then
// opens the code the app was opened with; after that it stores each change as it happens.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "sharing/DoorConfiguration.h"

#include <string>
#include <vector>

namespace ds {

class BeslagManager;
class DoorColor;
class Image;
class Product;
class DoorSizeChoice;
class PanelManager;
class Transform;
class SeriesManager;
class TypeRegistry;
class colorManager;
class enableAllColors;
class optieKeuzeManager;
class schuifsysteemManager;

class CurrentConfiguration : public Component {
public:
    Ref<SeriesManager> seriesManager;
    Ref<BeslagManager> beslagManager;
    Ref<colorManager> ColorManager;
    Ref<enableAllColors> kleuren; // the colour panel, whose list names every swatch
    Ref<optieKeuzeManager> optieKeuzeMngr;
    Ref<ds::schuifsysteemManager> _schuifsysteemManager;
    Ref<DoorSizeChoice> doorSizeChoice; // the ordered sizes; without it every door has its own
    Ref<PanelManager> sheets;         // which sheet shows: an opened code goes to the door's information
    Ref<Transform> productInfoPanel;  // that sheet

    DoorConfiguration capture() const;
    Product* findDoor(const DoorConfiguration& configuration) const; // none when the catalogue lacks it
    Product* shownDoor() const; // the door on show, without capturing the whole configuration; none likewise
    DoorColor* findColour(const std::string& kleur) const;            // the swatch of that name, or none
    // The door's picture on image, painted in the configuration's colour; none without the door.
    void paintPicture(Image& image, const DoorConfiguration& configuration) const;
    // "Morrow E 01 · € 189,00": the door's display name and price; empty when it lacks the door.
    std::string doorLine(const DoorConfiguration& configuration) const;
    std::string priceText(const DoorConfiguration& configuration) const; // "€ 189,00"; empty likewise
    ConfigurationCatalogue catalogue() const;
    // Applies every choice that is set (an empty name keeps what is shown, but no sliding system
    // named is none); returns the choices this catalogue does not have, as "deur \"X\"", which
    // keep what is shown.
    std::vector<std::string> apply(const DoorConfiguration& configuration);
    // Applies it and shows the door's information, as a tap on its tile does; returns what apply does.
    std::vector<std::string> show(const DoorConfiguration& configuration);
    std::string code() const; // of the configuration on show; empty while no door is chosen
    // Opens a typed code on the door's information; returns the message for the user when the code
    // cannot be opened, and then nothing changes.
    std::string openCode(const std::string& code);

protected:
    void onUpdate() override;
    void onLateUpdate() override;

private:
    // runtime state
    bool restored = false;
    DoorConfiguration stored; // what the settings store holds

    void restore();
    void record();
};

void registerCurrentConfiguration(TypeRegistry& registry);

} // namespace ds
