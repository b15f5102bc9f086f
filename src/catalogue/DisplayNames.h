#pragma once
// The rules that turn catalogue scene-object names into the names shown to users.
#include <string>
#include <string_view>

namespace ds {

class Culture;

// A door's display name: underscores become spaces, then the model-code and abbreviation rules
// apply in a fixed order. Some rules meet with a blank on both sides ("VTN" before "BV30min") or
// end the name in one ("GIL"): runs of blanks are collapsed to one and the ends trimmed.
std::string friendlyDoorName(std::string_view sceneObjectName);

// Every underscore replaced by a space.
std::string removeUnderscores(std::string_view text);

// A hardware item's display name: underscores become spaces, then "Tamsin30" and "Tamsin50" are
// written out with their length in centimetres.
std::string friendlyBeslagName(std::string_view sceneObjectName);

// A series label: prefix followed directly by the name, upper-cased in the culture's rules when asked.
std::string serieLabelText(std::string_view prefix, std::string_view serieName, bool upperCase, const Culture& culture);

} // namespace ds
