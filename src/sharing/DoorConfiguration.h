#pragma once
// A door configuration by the names of its choices, as the settings store keeps it and a code
// carries it; and what it takes of the catalogue to read a code back into names.
#include "catalogue/DoorSize.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

struct DoorConfiguration {
    std::string serie;               // scene-object names
    std::string door;                // empty: no door chosen yet
    std::string kleur;               // the active swatch
    std::string beslag;              // the current hardware item
    std::string draairichting = "links"; // "links" or "rechts"
    bool schuifdeur = false;         // the sliding-door option is chosen
    std::string schuifsysteem;       // the active sliding system; empty when none
    DoorSize maat{0, 0};             // the ordered size in mm; 0 by 0: the door's own

    bool operator==(const DoorConfiguration&) const = default;
};

// Every name a code can stand for, in the scene's order.
struct CatalogueDoor {
    std::string serie;
    std::string door;
    DoorSize size; // the catalogue's
};
struct ConfigurationCatalogue {
    std::vector<CatalogueDoor> doors;
    std::vector<std::string> beslag;
    std::vector<std::string> kleuren;
    std::vector<std::string> schuifsystemen; // the chooser's six, in its order
};

// The configuration's code; empty when no door is chosen (a code always names a door).
std::string configurationCode(const DoorConfiguration& configuration, const ConfigurationCatalogue& catalogue);

// The configuration a code stands for, or the message for the user: the code's own faults first,
// then the first choice this catalogue does not have.
struct ConfigurationReading {
    std::optional<DoorConfiguration> configuration;
    std::string error;
};
ConfigurationReading readConfiguration(std::string_view code, const ConfigurationCatalogue& catalogue);

// Entries of one kind that share an identifier, as "door Linden/A = door Morrow/B"; a code could
// not tell them apart.
std::vector<std::string> identifierClashes(const ConfigurationCatalogue& catalogue);

} // namespace ds
