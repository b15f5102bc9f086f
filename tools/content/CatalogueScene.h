#pragma once
// Scene data made from the catalogue tables. The template templates/Catalogue.json holds the
// series registry with every series and door below it, the hardware registry "BeslagManager", and
// the two hardware positioners ("DraaiBeslag" for turning doors, "SchuifBeslag" for sliding doors)
// with their items and their spots per series; templates/Swatches.json the colour list; templates/SlidingSystems.json the sliding-
// system chooser with its six systems; a scene places them and points their panel and tile fields
// at its own objects through overrides.
#include "CatalogueTable.h"

#include <nlohmann/json.hpp>

namespace ds::content {

std::string doorMesh(const LeafDesign& leaf);      // "meshes/doors/<stem>.obj"
std::string doorThumbnail(const LeafDesign& leaf); // "sprites/doors/<stem>.png"
std::string hardwareMesh(const std::string& shape);   // "meshes/hardware/<shape>.obj"
std::string hardwareThumbnail(const HardwareRow& item); // "sprites/hardware/<name>.png"
std::string finishMaterial(const std::string& finish); // "materials/finishes/<finish>.json"
std::string railMesh(const std::string& rail);             // "meshes/sliding/<rail>.obj"
std::string slidingThumbnail(const SlidingSystemRow& system); // "sprites/sliding/<name>.png"
// A door's web page: its url cell, else one made from the series' address and the door's name.
std::string doorUrl(const DoorRow& door, const SeriesRow& series);

nlohmann::json catalogueTemplate(const Catalogue& catalogue);
// The sliding-system chooser with the six systems below it, each with its rail; all hidden until chosen.
nlohmann::json slidingSystemsTemplate(const Catalogue& catalogue);
// The colour list: its root carries the colour manager (painting materials/doorPaint.json), the
// list fit and the re-showing of the swatches; below it one placed Swatch per colour, five a row.
// The swatches' optieKeuzeManager, aRManager and seriesManager are the scene's to set.
nlohmann::json swatchesTemplate(const Catalogue& catalogue);
nlohmann::json finishMaterialJson(const FinishRow& finish);

} // namespace ds::content
