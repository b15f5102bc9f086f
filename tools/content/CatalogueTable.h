#pragma once
// The built-in catalogue as maintainers edit it: CSV tables under assets/catalogue/ (see the
// README there for the columns). Reading checks every row and reports each problem as
// "file:line: what is wrong"; a catalogue with problems is not generated from.
#include "DoorModels.h"

#include <filesystem>
#include <functional>
#include <optional>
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
    bool whole = true; // false when reading stopped early (an unclosed quote, too many rows, no header)
};
CsvTable parseCsv(std::string_view text, const std::string& file, std::vector<std::string>& problems);

struct SeriesRow {
    int line = 0; // in series.csv
    std::string name, description, url;
    bool colourChoice = false, finishPainted = false, primed = false;
    bool sliding = false, hinge = false, pivot = false, stileWidths = false;
    std::string defaultHardware; // a hardware item's name, or empty
    std::string shortcut; // the door list's height handler of a featured series, or empty
    float listHeight = 0; // that handler's content height, from kDoorListHeights
};

struct DoorRow {
    int line = 0; // in doors.csv
    std::string series, name, description, url;
    LeafDesign leaf;
    int rodWidth = 0, price = 0, verticalStileWidth = 0, horizontalStileWidth = 0;
    int width = 0, height = 0; // mm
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

// What a table may hold: larger ones are refused before they are parsed.
inline constexpr size_t kMaxTableBytes = size_t(1) << 20;
inline constexpr size_t kMaxTableRows = 1000;
// The ranges of the numbers in the tables; a value outside one is refused with its place.
inline constexpr int kMaxRodWidth = 100;    // mm
inline constexpr int kMaxStileWidth = 400;  // mm, under half a leaf's width
inline constexpr int kMaxPrice = 10'000'000; // cents
inline constexpr float kMinGuiSize = 0.1f, kMaxGuiSize = 4; // a tile preview's scale
inline constexpr size_t kMaxNameLength = 64; // bytes

// Reads series.csv, doors.csv, hardware.csv, finishes.csv, swatches.csv and sliding.csv. The
// catalogue has at least one series, and every series at least one door.
Catalogue readCatalogue(const std::filesystem::path& folder, std::vector<std::string>& problems);
// The same from tables found by name: the reader fills text, or returns why the table cannot be read.
using TableReader = std::function<std::string(const std::string& name, std::string& text)>;
Catalogue readCatalogue(const TableReader& reader, std::vector<std::string>& problems);

// Why a name of a series, door, hardware item, swatch or sliding system cannot be used, or none:
// names become file names and scene ids, so no path separator, "..", ':', control character, and
// at most kMaxNameLength bytes.
std::optional<std::string> nameProblem(std::string_view name);
// An http:// or https:// address with a host and no spaces or control characters.
bool isWebAddress(std::string_view url);

} // namespace ds::content
