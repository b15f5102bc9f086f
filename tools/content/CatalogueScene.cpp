/*
 * Turns catalogue rows into the JSON templates of the scene: doors under their series, hardware
 * under two positioners, sliding systems and colour swatches. Nothing is written to disk here; the
 * functions return values, and the path helpers at the top name the meshes, pictures and materials
 * that the JSON refers to. Objects find each other through "#id" links, so an id and the links to
 * it have to change together. The catalogue is only read, and row order matters, since it decides
 * which door is shown and where a swatch sits.
 */
#include "CatalogueScene.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ds::content {

using nlohmann::json;

// Mesh and picture are named after the leaf's design, not the door, so doors with the same stem
// share both files.
std::string doorMesh(const LeafDesign& leaf) { return "meshes/doors/" + leaf.stem() + ".obj"; }
std::string doorThumbnail(const LeafDesign& leaf) { return "sprites/doors/" + leaf.stem() + ".png"; }

// A shape "lever:round" becomes "meshes/hardware/lever-round.obj". Shapes that differ only in ':'
// against '-' would share one file.
std::string hardwareMesh(const std::string& shape) {
    std::string stem = shape;
    std::replace(stem.begin(), stem.end(), ':', '-');
    return "meshes/hardware/" + stem + ".obj";
}

// Named by item where the mesh is named by shape: two items of one shape share a mesh but keep
// their own pictures.
std::string hardwareThumbnail(const HardwareRow& item) { return "sprites/hardware/" + item.name + ".png"; }
std::string finishMaterial(const std::string& finish) { return "materials/finishes/" + finish + ".json"; }
std::string railMesh(const std::string& rail) { return "meshes/sliding/" + rail + ".obj"; }
std::string slidingThumbnail(const SlidingSystemRow& system) { return "sprites/sliding/" + system.name + ".png"; }

// The door's own address wins. Otherwise the page is made from its name: "Linden_4 Glass" under
// the series address "doors/linden" gives "doors/linden/linden-4-glass". With an empty series
// address, the bare page name is returned.
std::string doorUrl(const DoorRow& door, const SeriesRow& series) {
    if (!door.url.empty()) return door.url;
    std::string page;
    // The cast matters because tolower is undefined for negative values, which a plain char may
    // hold.
    for (char c : door.name) page += c == '_' || c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    std::string base = series.url;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + page;
}

namespace {

// Rounds each channel to the nearest byte: 0.5 becomes 128, written as 80. The clamp keeps each
// channel to two digits, so "#RRGGBB" and its terminator fill the 8 bytes exactly. Alpha is
// dropped.
std::string hex(const Color& c) {
    char buffer[8];
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

// "Vesper Ultra" becomes "serie-Vesper-Ultra". Links are built with this same function plus a
// leading '#', so both ends stay equal.
std::string serieId(const std::string& name) {
    std::string id = "serie-" + name;
    std::replace(id.begin(), id.end(), ' ', '-');
    return id;
}

// a creation time no app start reaches
constexpr float kHiddenForAnyStart = 1e9f;

// Builds the leaf to learn its bounds and materials; the mesh itself is only referred to by path.
// The collider therefore fits the mesh as makeLeaf shapes it, and the material list keeps the
// model's order.
json door(const DoorRow& d, const SeriesRow& s, bool shown) {
    const Model model = makeLeaf(d.leaf);
    const Bounds bounds = model.mesh->bounds();
    json product = {{"type", "Product"},
                    {"series", '#' + serieId(s.name)},
                    {"description", d.description},
                    {"price", d.price},
                    {"thumbnail", doorThumbnail(d.leaf)},
                    {"url", doorUrl(d, s)},
                    {"rodWidth", d.rodWidth},
                    {"width", d.width},
                    {"height", d.height}};
    // only what a door says differently from the defaults, so the file stays readable
    if (d.sliding) product["isSlidingDoorCompatible"] = true;
    if (d.pivot) product["isPivotingDoorCompatible"] = true;
    if (d.isVesper2) product["isVesper2"] = true;
    // A width of 0 counts as not given and leaves the field out.
    if (d.verticalStileWidth) product["verticalStileWidth"] = d.verticalStileWidth;
    if (d.horizontalStileWidth) product["horizontalStileWidth"] = d.horizontalStileWidth;
    json components = json::array({product,
                       {{"type", "MeshRenderer"}, {"mesh", doorMesh(d.leaf)}, {"materials", model.materials}},
                       {{"type", "BoxCollider"},
                        {"center", {bounds.center.x, bounds.center.y, bounds.center.z}},
                        {"size", {bounds.size().x, bounds.size().y, bounds.size().z}}}});
    // The other doors hide themselves once created, after registering with the series: one door
    // stands in the room until the user picks one, not all of them through each other.
    if (!shown) components.push_back({{"type", "hideOnStart"}, {"startTreshold", kHiddenForAnyStart}});
    return {{"name", d.name}, {"components", components}};
}

json position(const Vec3& p) { return {{"position", {p.x, p.y, p.z}}}; }

// Used both for an item's id and for a series' link to its default hardware.
std::string itemId(const std::string& name) { return "hw-" + name; }

// The mirror argument is the id of the mirror object under the positioner that holds this item.
// Unlike a door, an item writes its flags even when they are false.
json item(const HardwareRow& h, const std::string& mirror) {
    json beslag = {{"type", "Beslag"},
                   {"beslagManager", "#BeslagManager"},
                   {"beslagitemMirrored", "#BeslagTwin"},
                   {"beslagitemMirrorTransform", "#" + mirror},
                   {"thumbnail", hardwareThumbnail(h)},
                   {"guiSize", h.guiSize},
                   {"materiaalAfwerking", h.finish},
                   {"description", h.description},
                   {"price", h.price},
                   {"isSlidingDoorCompatible", h.sliding},
                   {"isRotatingDoorCompatible", h.turning},
                   {"isVesperCompatible", h.vesper},
                   {"isVesper2Compatible", h.vesper2},
                   {"isGreep", h.grip}};
    return {{"id", itemId(h.name)},
            {"name", h.name},
            {"components",
             {beslag, {{"type", "MeshRenderer"}, {"mesh", hardwareMesh(h.shape)}, {"materials", {finishMaterial(h.finish)}}}}}};
}

// A hardware positioner (id = name) with its items and the mirror their twins are laid out under
// (the leaf's back face, facing the other way), then its three spots per series.
json positioner(const std::string& name, const HardwareSpots& spots, const Catalogue& cat, bool sliding) {
    // Guards the series links below: without the check, a catalogue lacking that series would get
    // a link to an id that no object has.
    auto has = [&](const char* serie) {
        return std::any_of(cat.series.begin(), cat.series.end(), [&](const SeriesRow& s) { return s.name == serie; });
    };
    json component = {{"type", "BeslagPositioner"},
                      {"seriesManager", "#registry"},
                      {"vesperBeslagPostion", "#" + name + "-vesper"},
                      {"vesperUltraBeslagPostion", "#" + name + "-vesperUltra"},
                      {"otherSerieBeslagPosition", "#" + name + "-other"}};
    if (has("Vesper")) component["vesperSerie"] = '#' + serieId("Vesper");
    if (has("Vesper Ultra")) component["vesperUltraSerie"] = '#' + serieId("Vesper Ultra");
    const std::string mirror = name + "-mirror";
    // Flipping z and moving by the leaf's thickness t maps z to t - z, so a part at -0.01, just
    // before the front face, lands at t + 0.01, just behind the back.
    json items = json::array({{{"id", mirror},
                               {"name", "Mirror"},
                               {"transform", {{"position", {0, 0, kLeafThickness}}, {"scale", {1, 1, -1}}}}}});
    // an item for both kinds of door hangs on the turning door's positioner
    for (const HardwareRow& h : cat.hardware)
        if (sliding ? h.sliding && !h.turning : h.turning) items.push_back(item(h, mirror));
    // The positioner starts at the spot for other series. The three spots are its siblings, not
    // its children, so they do not move along with it. A row that is neither sliding nor turning
    // ends up under neither positioner.
    return json::array({{{"id", name}, {"name", name}, {"transform", position(spots.other)}, {"components", {component}},
                         {"children", items}},
                        {{"id", name + "-vesper"}, {"name", name + " Vesper"}, {"transform", position(spots.vesper)}},
                        {{"id", name + "-vesperUltra"}, {"name", name + " Vesper Ultra"}, {"transform", position(spots.vesperUltra)}},
                        {{"id", name + "-other"}, {"name", name + " other"}, {"transform", position(spots.other)}}});
}

json hardwareRegistry(const Catalogue& cat) {
    json registry = {{"type", "BeslagManager"},
                     {"draaiBeslagPositioner", "#DraaiBeslag"},
                     {"schuifBeslagPositioner", "#SchuifBeslag"}};
    // The first row's plain name, not a "#hw-" link; without hardware the field is left out.
    if (!cat.hardware.empty()) registry["initialBeslag"] = cat.hardware.front().name;
    // Each field is written only if its series exists, so "Vesper 2" in the catalogue yields
    // vesper2Serie = "#serie-Vesper-2".
    for (const auto& [field, serie] : {std::pair{"vesperSerie", "Vesper"}, {"vesper2Serie", "Vesper 2"}})
        if (std::any_of(cat.series.begin(), cat.series.end(),
                        [wanted = serie](const SeriesRow& s) { return s.name == wanted; }))
            registry[field] = '#' + serieId(serie);
    return json::array({{{"id", "BeslagManager"}, {"name", "BeslagManager"}, {"components", {registry}}},
                        // what every twin is copied from: an empty object that the item gives its mesh
                        {{"id", "BeslagTwin"}, {"name", "BeslagTwin"}}});
}

} // namespace

json catalogueTemplate(const Catalogue& cat) {
    json series = json::array();
    for (const SeriesRow& s : cat.series) {
        json doors = json::array();
        // The list is empty only for the first match, so each series with doors has one that is
        // shown. A door whose series name matches no series row is left out.
        for (const DoorRow& d : cat.doors)
            if (d.series == s.name) doors.push_back(door(d, s, doors.empty())); // the first row is shown
        json serie = {{"type", "Serie"},
                      {"description", s.description},
                      {"seriesManager", "#registry"},
                      {"url", s.url}};
        for (const auto& [field, value] :
             {std::pair{"kleurKeuzeMogelijk", s.colourChoice}, {"afgelaktRAL9010", s.finishPainted},
              {"grondlakRAL9010", s.primed}, {"isSlidingDoorCompatible", s.sliding}, {"isHingeDoorCompatible", s.hinge},
              {"showStileWidths", s.stileWidths}, {"isPivotingDoorCompatible", s.pivot}})
            serie[field] = value;
        // The link resolves only if a hardware row has this name and is placed under a positioner.
        if (!s.defaultHardware.empty()) serie["defaultBeslag"] = '#' + itemId(s.defaultHardware);
        series.push_back({{"id", serieId(s.name)}, {"name", s.name}, {"components", {serie}}, {"children", doors}});
    }
    json children = series;
    // Appended one by one to keep a single flat list of children; pushing the returned array whole
    // would nest it.
    for (json& o : hardwareRegistry(cat)) children.push_back(std::move(o));
    for (json& o : positioner("DraaiBeslag", kTurningSpots, cat, false)) children.push_back(std::move(o));
    for (json& o : positioner("SchuifBeslag", kSlidingSpots, cat, true)) children.push_back(std::move(o));
    // This id is what the series and the positioners mean by "#registry".
    return {{"id", "registry"},
            {"name", "SeriesManager"},
            {"components",
             {{{"type", "SeriesManager"}, {"initialSerie", cat.initialSerie}, {"draaiBeslagPositioner", "#DraaiBeslag"}}}},
            {"children", children}};
}

json slidingSystemsTemplate(const Catalogue& cat) {
    json manager = {{"type", "schuifsysteemManager"}};
    json systems = json::array();
    for (const SlidingSystemRow& s : cat.slidingSystems) {
        // The system's name doubles as the manager's field name, so a renamed row also changes
        // which field is set.
        manager[s.name] = "#system-" + s.name;
        systems.push_back({{"id", "system-" + s.name},
                           {"name", s.name},
                           {"components",
                            {{{"type", "SchuifSysteem"}, {"isVesperCompatible", s.vesper}, {"isRVS", s.stainless}},
                             {{"type", "MeshRenderer"}, {"mesh", railMesh(s.rail)}, {"materials", {finishMaterial(s.finish)}}}}}});
    }
    return {{"id", "systems"}, {"name", "schuifsysteemManager"}, {"components", {manager}}, {"children", systems}};
}

json swatchesTemplate(const Catalogue& cat) {
    // Discs 144 wide on this pitch leave 56 between neighbours and 104 between rows.
    constexpr int kPerRow = 5, kPitchX = 200, kPitchY = 248, kLeft = 112, kTop = -96; // disc centres
    json kleuren = json::array(), swatches = json::array();
    std::string active;
    for (size_t i = 0; i < cat.swatches.size(); ++i) {
        const SwatchRow& s = cat.swatches[i];
        const std::string id = "swatch-" + std::to_string(i);
        // If several rows are marked as default, the last one wins.
        if (s.isDefault) active = "#" + id;
        kleuren.push_back("#" + id);
        // Swatch 7 is in column 2 of row 1: x = 112 + 400 = 512, y = -96 - 248 = -344. The int
        // casts keep the arithmetic signed; with size_t, the negative y would wrap around.
        const int x = kLeft + kPitchX * int(i % kPerRow), y = kTop - kPitchY * int(i / kPerRow);
        swatches.push_back(
            {{"template", "Swatch"},
             {"id", id},
             {"name", s.name},
             {"rect", {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"sizeDelta", {144, 144}}, {"anchoredPosition", {x, y}}}},
             {"components",
              {{{"type", "DoorColor"},
                {"color", hex(s.color)},
                {"sampleImage", "#" + id + ":Image"},
                {"colorManager", "#colours"},
                {"isDefaultColor", s.isDefault},
                {"topPosition", kTop},
                {"fitContent", "#colours"}},
               {{"type", "ChoiceMark"}, {"mark", "#" + id + "/Ring"}}}},
             {"overrides",
              {{"Name/Label.text", s.name}, {"Button.onClick", {{{"target", "#" + id + ":DoorColor"}, {"call", "selectColor"}}}}}}});
    }
    json manager = {{"type", "colorManager"}, {"affectedMaterials", {"materials/doorPaint.json"}}};
    // Without a default row, the field is left out rather than written as an empty link.
    if (!active.empty()) manager["activeColor"] = active;
    // The swatches above link to this id, both for the manager and for fitContent.
    return {{"id", "colours"},
            {"name", "Kleuren"},
            {"rect", {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 0}}, {"anchoredPosition", {0, 0}}}},
            {"components", {manager, {{"type", "fitContent"}}, {{"type", "enableAllColors"}, {"kleuren", kleuren}}}},
            {"children", swatches}};
}

// Carries the colour alone; a finish's alpha is lost, as hex writes three channels.
json finishMaterialJson(const FinishRow& f) { return {{"color", hex(f.color)}}; }

} // namespace ds::content
