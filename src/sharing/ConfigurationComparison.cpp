/*
 * Fills the comparison sheet from two kept configurations and puts the pair on the doors.
 * compare() copies both into shown, writes each side through CurrentConfiguration, then applies
 * the left one to the live managers and hands the right one to comparedDoor. open() picks from
 * shown by side index, so it does nothing until compare() has run.
 */
#include "sharing/ConfigurationComparison.h"

#include "catalogue/Product.h"
#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/PanelManager.h"
#include "sharing/ComparedDoor.h"
#include "sharing/CurrentConfiguration.h"

namespace ds {

// Empty parts leave no stray separator: no colour, hardware "Lyra" and a sliding door on system
// "Rune" give "Lyra, schuifdeur Rune".
std::string choicesLine(const DoorConfiguration& c, const std::string& beslagName) {
    std::string line = c.kleur;
    if (!beslagName.empty()) line += (line.empty() ? "" : ", ") + beslagName;
    // A system named while schuifdeur is false is left out, and the door reads as hinged.
    const std::string opening = !c.schuifsysteem.empty() && c.schuifdeur ? "schuifdeur " + c.schuifsysteem
                                : c.schuifdeur                          ? std::string("schuifdeur")
                                                                        : c.draairichting + " draaiend";
    line += (line.empty() ? "" : ", ") + opening;
    // The opening text is never empty, so the comma needs no test here.
    if (c.maat.width > 0 && c.maat.height > 0) line += ", " + doorSizeText(c.maat);
    return line;
}

void ConfigurationComparison::compare(const KeptConfiguration& left, const KeptConfiguration& right) {
    if (!requireSet(*this, &ConfigurationComparison::configuration)) return;
    shown = {left, right};
    for (size_t side = 0; side < shown.size(); ++side) {
        const DoorConfiguration& c = shown[side].configuration;
        const Product* door = configuration->findDoor(c);
        const Beslag* beslag = configuration->beslagManager ? configuration->beslagManager->getBeslag(c.beslag) : nullptr;
        if (side < pictures.size() && pictures[side]) configuration->paintPicture(*pictures[side], c);
        if (side < names.size() && names[side]) names[side]->text = shown[side].name;
        // doorLine() is empty for a door the catalogue lacks, hence the message in its place;
        // unknown hardware falls back to its stored name.
        if (side < details.size() && details[side])
            details[side]->text = (door ? configuration->doorLine(c) : "Niet meer in de catalogus") + "\n" +
                                  choicesLine(c, beslag ? beslag->friendlyName() : c.beslag);
    }
    if (comparedDoor) {
        // a look, not a choice: what was on show comes back when the comparison is left
        const DoorConfiguration before = configuration->capture();
        // The capture has to come before this call, which overwrites the very managers capture()
        // reads.
        configuration->apply(left.configuration);
        comparedDoor->show(left.name, right.name, right.configuration, before);
    }
    if (sheets && comparePanel) sheets->navigateToPanel(comparePanel);
}

void ConfigurationComparison::open(int side) {
    if (side < 0 || size_t(side) >= shown.size() || !configuration) return;
    // Comes before show(), which applies the chosen side and can leave this sheet.
    if (comparedDoor) comparedDoor->keepShown();
    configuration->show(shown[size_t(side)].configuration);
}

void registerConfigurationComparison(TypeRegistry& r) {
    r.add<ConfigurationComparison>("ConfigurationComparison")
        .field("configuration", &ConfigurationComparison::configuration, Required)
        .field("pictures", &ConfigurationComparison::pictures)
        .field("names", &ConfigurationComparison::names)
        .field("details", &ConfigurationComparison::details)
        .field("sheets", &ConfigurationComparison::sheets)
        .field("comparePanel", &ConfigurationComparison::comparePanel)
        .field("comparedDoor", &ConfigurationComparison::comparedDoor)
        .operation("open", &ConfigurationComparison::open);
}

} // namespace ds
