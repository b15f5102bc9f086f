#pragma once
// The built-in catalogue as maintainers edit it: CSV tables under assets/catalogue/ (see the
// README there for the columns). Reading checks every row and reports each problem as
// "file:line: what is wrong"; a catalogue with problems is not generated from.
#include "DoorModels.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ds::content {

// One CSV table: a header row, then rows of the same width. Cells may be quoted ("a, b", with ""
// for a quote); empty lines and lines starting with # are skipped.
struct CsvTable {
    std::string file;
    std::vector<std::string> columns;
    struct Row {
        int line = 0;
        std::vector<std::string> cells;
    };
    std::vector<Row> rows;
};
CsvTable parseCsv(std::string_view text, const std::string& file, std::vector<std::string>& problems);

struct SeriesRow {
    std::string name, description, url;
    bool colourChoice = false, finishPainted = false, primed = false;
    bool sliding = false, hinge = false, pivot = false, stileWidths = false;
    std::string defaultHardware; // a hardware item's name, or empty
    std::string shortcut; // the door list's height handler of a featured series, or empty
    float listHeight = 0; // that handler's content height
};

struct DoorRow {
    std::string series, name, description, url;
    LeafDesign leaf;
    int rodWidth = 0, price = 0, verticalStileWidth = 0, horizontalStileWidth = 0;
    bool sliding = false, pivot = false, isVesper2 = false;
};

struct HardwareRow {
    std::string name, shape, finish, description;
    bool turning = true, sliding = false, vesper = false, vesper2 = false, grip = false;
    float guiSize = 1;
    int price = 0;
};

struct FinishRow {
    std::string name;
    Color color;
};

struct SwatchRow {
    std::string name;
    Color color;
    bool isDefault = false;
};

struct SlidingSystemRow {
    std::string name, rail, finish;
    bool stainless = false, vesper = false;
};

struct Catalogue {
    std::vector<SeriesRow> series;
    std::vector<DoorRow> doors;
    std::vector<HardwareRow> hardware;
    std::vector<FinishRow> finishes;
    std::vector<SwatchRow> swatches;
    std::vector<SlidingSystemRow> slidingSystems;
    std::string initialSerie; // the first series of the table
};

// The hardware finishes in their enumeration order.
const std::vector<std::string>& finishNames();
// The featured series' door-list handlers and the heights they set, in that order.
struct Shortcut {
    std::string_view handler;
    float height;
};
const std::vector<Shortcut>& shortcuts();
inline constexpr float kDoorRowPitch = 422; // the registry's default tile row pitch

// Reads series.csv, doors.csv, hardware.csv, finishes.csv, swatches.csv and sliding.csv.
Catalogue readCatalogue(const std::filesystem::path& folder, std::vector<std::string>& problems);

} // namespace ds::content
