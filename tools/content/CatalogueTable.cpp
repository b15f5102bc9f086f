/*
 * Turns six CSV tables into one Catalogue and gathers what is wrong with them in a shared problems
 * list, so one run can report many mistakes. Text passes through parseCsv, which splits it into
 * rows, then readTable, which compares the header with the expected columns and hands each row to
 * a callback as a Cells reader; the callbacks in readCatalogue turn cells into typed fields.
 * Series are read before doors because a door must name a known series, and checks across tables
 * wait until the tables they compare are in. Rows with a bad cell are still added with fallback
 * values, so the result is complete only if no problem was added.
 */
#include "CatalogueTable.h"

#include "options/BeslagMateriaal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace ds::content {

// Returns the rows that could be read and reports the others. Row numbers are physical line
// numbers, so they match what an editor shows even after a cell that spans lines.
CsvTable parseCsv(std::string_view text, const std::string& file, std::vector<std::string>& problems) {
    CsvTable table{file, {}, {}};
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
        ++line;
        const int firstLine = line;
        std::vector<std::string> cells(1);
        bool quoted = false;
        // a quoted cell may run over several lines
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quoted) {
                // A doubled quote inside a quoted cell stands for one quote: "a""b" becomes a"b.
                // The extra step over the second quote keeps it from closing the cell.
                if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') cells.back() += '"', ++at;
                else if (c == '"') quoted = false;
                else {
                    if (c == '\n') ++line;
                    cells.back() += c;
                }
            } else if (c == '"') quoted = true;
            else if (c == ',') cells.emplace_back();
            else if (c == '\n') break;
            else if (c != '\r') cells.back() += c;
        }
        // Steps over the line break. At the end of the text this goes one past the size, which
        // still ends the outer loop.
        ++at;
        // An open quote has swallowed the rest of the text, so there are no further rows to find.
        // The message names the line where the row began, not the last one.
        if (quoted) {
            problems.push_back(file + ":" + std::to_string(firstLine) + ": a quoted cell is not closed");
            break;
        }
        // Tested before trimming, so # marks a comment only as the very first character; after a
        // space it is ordinary cell text.
        if ((cells.size() == 1 && cells[0].empty()) || (!cells[0].empty() && cells[0][0] == '#')) continue;
        for (std::string& cell : cells) {
            const size_t b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            // Only spaces are trimmed, tabs stay, and quoted cells are trimmed too. A cell of
            // nothing but spaces becomes empty and so counts as not filled in.
            cell = b == std::string::npos ? std::string() : cell.substr(b, e - b + 1);
        }
        // The first row that is not skipped becomes the header. Later rows of another width are
        // reported and dropped, which is what lets Cells::text use a column's index on any stored
        // row without a bounds check.
        if (table.columns.empty()) table.columns = std::move(cells);
        else if (cells.size() != table.columns.size())
            problems.push_back(file + ":" + std::to_string(firstLine) + ": " + std::to_string(cells.size()) +
                               " cells, the header has " + std::to_string(table.columns.size()));
        else table.rows.push_back({firstLine, std::move(cells)});
    }
    return table;
}

// The list is built once from the enumeration, and the returned reference stays valid for the rest
// of the run.
const std::vector<std::string>& finishNames() {
    static const std::vector<std::string> names = EnumNames<BeslagMateriaal>::names();
    return names;
}

// The heights DeurScrollViewManager sets.
const std::vector<Shortcut>& shortcuts() {
    // The names must match the shortcut column of series.csv letter for letter; readCatalogue
    // copies the height beside the match into the series.
    static const std::vector<Shortcut> list = {{"morrowGekozen", 1724.5f}, {"lindenGekozen", 8862.3f},
                                               {"quillGekozen", 1724.5f},  {"sorrelGekozen", 2501.6f},
                                               {"halyardGekozen", 2503.2f}, {"kestrelGekozen", 4909.1f},
                                               {"emberGekozen", 5662.3f},  {"pewterGekozen", 2505.2f}};
    return list;
}

namespace {

// Reads the cells of one row by column name, collecting what is wrong with them.
class Cells {
public:
    // Holds references only, so a Cells must not outlive the table, the row or the problem list.
    // readTable makes one per row and it lasts for that callback.
    Cells(const CsvTable& table, const CsvTable::Row& row, std::vector<std::string>& problems)
        : table_(table), row_(row), problems_(problems) {}

    // Gives messages such as "doors.csv:12: name is empty".
    void problem(const std::string& text) const {
        problems_.push_back(table_.file + ":" + std::to_string(row_.line) + ": " + text);
    }
    // An absent column reads as an empty cell. readTable reports the missing column itself, and
    // reading goes on.
    std::string text(std::string_view column) const {
        for (size_t i = 0; i < table_.columns.size(); ++i)
            if (table_.columns[i] == column) return row_.cells[i];
        return {};
    }
    // The empty value is still returned. Callers therefore skip further checks on an empty name,
    // so that one blank cell does not bring a second message.
    std::string required(std::string_view column) const {
        std::string value = text(column);
        if (value.empty()) problem(std::string(column) + " is empty");
        return value;
    }
    // yes / no; empty means no
    bool flag(std::string_view column, bool byDefault = false) const {
        // The default applies to an empty cell only. A wrong word is reported and counts as no,
        // even where the default is yes.
        const std::string value = text(column);
        if (value.empty()) return byDefault;
        if (value == "yes") return true;
        if (value != "no") problem(std::string(column) + ": expected yes or no, got '" + value + "'");
        return false;
    }
    // An empty cell is a silent 0, and negative numbers are accepted.
    int integer(std::string_view column) const {
        const std::string value = text(column);
        int out = 0;
        if (value.empty()) return 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
        // Both tests are needed: "12mm" parses without an error but stops at the m, so only the
        // end position shows that something was left over.
        if (ec != std::errc() || end != value.data() + value.size())
            problem(std::string(column) + ": expected a whole number, got '" + value + "'");
        return out;
    }
    float number(std::string_view column, float byDefault = 0) const {
        const std::string value = text(column);
        if (value.empty()) return byDefault;
        float out = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
        // from_chars also accepts inf and nan, which the isfinite test turns into a problem.
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(out))
            problem(std::string(column) + ": expected a number, got '" + value + "'");
        return out;
    }
    // #rrggbb
    Color color(std::string_view column) const {
        const std::string value = required(column);
        unsigned rgb = 0;
        // The length is checked before the six digits are read, so a short cell is never read past
        // its end. A wrong shape gets a made-up parse error and joins the same failure path as bad
        // digits.
        const auto [end, ec] = value.size() == 7 && value[0] == '#'
                                   ? std::from_chars(value.data() + 1, value.data() + 7, rgb, 16)
                                   : std::from_chars_result{value.data(), std::errc::invalid_argument};
        if (ec != std::errc() || end != value.data() + value.size()) {
            // An empty cell was already reported by required.
            if (!value.empty()) problem(std::string(column) + ": expected a colour #rrggbb, got '" + value + "'");
            return {};
        }
        // Each byte is scaled to 0..1 with full opacity: #ff8000 gives 1, 128/255 (about 0.50), 0
        // and alpha 1.
        return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, 1};
    }

private:
    const CsvTable& table_;
    const CsvTable::Row& row_;
    std::vector<std::string>& problems_;
};

// The table with exactly these columns (any order); rows handed to each.
template <class Fn>
void readTable(const std::filesystem::path& folder, const std::string& name, const std::vector<std::string>& columns,
               std::vector<std::string>& problems, Fn&& each) {
    // The full path appears only when the file cannot be opened; later messages use the short
    // table name. An unreadable table adds one problem and no rows.
    const std::filesystem::path path = folder / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path.string() + ": cannot read the table");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const CsvTable table = parseCsv(text.str(), name, problems);
    // Comparing sets makes the column order free and finds both unknown and missing names.
    const std::set<std::string> wanted(columns.begin(), columns.end());
    const std::set<std::string> present(table.columns.begin(), table.columns.end());
    for (const std::string& c : table.columns)
        if (!wanted.count(c)) problems.push_back(name + ":1: unknown column '" + c + "'");
    for (const std::string& c : columns)
        if (!present.count(c)) problems.push_back(name + ":1: missing column '" + c + "'");
    // A set drops repeats, so twelve header cells with eleven distinct names show that one was
    // repeated.
    if (present.size() != table.columns.size()) problems.push_back(name + ":1: a column is named twice");
    // Rows are read even when the header is wrong, so their own problems come out in the same run.
    for (const CsvTable::Row& row : table.rows) each(Cells(table, row, problems));
}

// Also serves as the record of names read, which later checks look up. Empty names are left out,
// and a repeated row is reported but still added by the caller.
void unique(const std::string& what, const std::string& name, std::set<std::string>& seen, const Cells& cells) {
    if (!name.empty() && !seen.insert(name).second) cells.problem(what + " '" + name + "' is listed twice");
}

} // namespace

Catalogue readCatalogue(const std::filesystem::path& folder, std::vector<std::string>& problems) {
    Catalogue cat;
    // One set serves all the tables in turn. It must be cleared between them, or a door sharing a
    // series' name would count as a repeat.
    std::set<std::string> names;
    readTable(folder, "series.csv",
              {"name", "colourChoice", "finishPainted", "primed", "sliding", "hinge", "pivot", "stileWidths",
               "defaultHardware", "shortcut", "url", "description"},
              problems, [&](const Cells& c) {
                  SeriesRow s;
                  s.name = c.required("name");
                  s.description = c.text("description");
                  s.url = c.required("url");
                  s.colourChoice = c.flag("colourChoice");
                  s.finishPainted = c.flag("finishPainted");
                  s.primed = c.flag("primed");
                  s.sliding = c.flag("sliding");
                  s.hinge = c.flag("hinge");
                  s.pivot = c.flag("pivot");
                  s.stileWidths = c.flag("stileWidths");
                  s.defaultHardware = c.text("defaultHardware");
                  s.shortcut = c.text("shortcut");
                  // A shortcut is optional, but one that is given must be known, since the list
                  // height comes from it.
                  if (!s.shortcut.empty()) {
                      bool known = false;
                      for (const Shortcut& k : shortcuts())
                          if (k.handler == s.shortcut) known = true, s.listHeight = k.height;
                      if (!known) c.problem("shortcut '" + s.shortcut + "' is not a door-list handler");
                  }
                  unique("series", s.name, names, c);
                  cat.series.push_back(std::move(s));
              });
    // Copied before the set is cleared, because the doors table still needs the series names.
    std::set<std::string> seriesNames = names;
    names.clear();
    readTable(folder, "doors.csv",
              {"series", "name", "leaf", "rodWidth", "sliding", "pivot", "isVesper2", "verticalStileWidth",
               "horizontalStileWidth", "price", "url", "description"},
              problems, [&](const Cells& c) {
                  DoorRow d;
                  d.series = c.required("series");
                  d.name = c.required("name");
                  d.description = c.text("description");
                  d.url = c.text("url");
                  d.rodWidth = c.integer("rodWidth");
                  std::string error;
                  // rodWidth has to be read first, since the leaf design may take it in. If the
                  // leaf cannot be parsed, the door keeps its default design and the problem stops
                  // generation later.
                  if (auto leaf = parseLeafDesign(c.required("leaf"), d.rodWidth, error)) d.leaf = *leaf;
                  else c.problem(error);
                  d.sliding = c.flag("sliding");
                  d.pivot = c.flag("pivot");
                  d.isVesper2 = c.flag("isVesper2");
                  d.verticalStileWidth = c.integer("verticalStileWidth");
                  d.horizontalStileWidth = c.integer("horizontalStileWidth");
                  d.price = c.integer("price");
                  if (!d.series.empty() && !seriesNames.count(d.series)) c.problem("no series '" + d.series + "'");
                  // door names are object names shown to users; two alike would be one door to the user
                  unique("door", d.name, names, c);
                  cat.doors.push_back(std::move(d));
              });
    names.clear();
    const std::vector<std::string>& finishes = finishNames();
    auto knownFinish = [&](const std::string& f) { return std::find(finishes.begin(), finishes.end(), f) != finishes.end(); };
    readTable(folder, "hardware.csv",
              {"name", "shape", "finish", "turning", "sliding", "vesper", "vesper2", "grip", "guiSize", "price",
               "description"},
              problems, [&](const Cells& c) {
                  HardwareRow h;
                  h.name = c.required("name");
                  h.shape = c.required("shape");
                  h.finish = c.required("finish");
                  h.description = c.text("description");
                  if (auto problem = hardwareShapeProblem(h.shape); problem && !h.shape.empty()) c.problem(*problem);
                  if (!h.finish.empty() && !knownFinish(h.finish)) c.problem("unknown finish '" + h.finish + "'");
                  // Turning is the one hardware flag that a blank cell leaves on; the others must
                  // be switched on with yes.
                  h.turning = c.flag("turning", true);
                  h.sliding = c.flag("sliding");
                  h.vesper = c.flag("vesper");
                  h.vesper2 = c.flag("vesper2");
                  h.grip = c.flag("grip");
                  h.guiSize = c.number("guiSize", 1);
                  h.price = c.integer("price");
                  unique("hardware item", h.name, names, c);
                  cat.hardware.push_back(std::move(h));
              });
    names.clear();
    readTable(folder, "finishes.csv", {"finish", "color"}, problems, [&](const Cells& c) {
        // Values in braces are evaluated from left to right, so problems come in column order. The
        // order must follow the fields of the struct; the swatches and sliding systems rely on
        // this too.
        FinishRow f{c.required("finish"), c.color("color")};
        if (!f.name.empty() && !knownFinish(f.name)) c.problem("unknown finish '" + f.name + "'");
        unique("finish", f.name, names, c);
        cat.finishes.push_back(std::move(f));
    });
    // The reverse of the check above: each finish of the enumeration needs a colour row. These
    // problems carry no line number because they belong to no row.
    for (const std::string& f : finishes)
        if (!names.count(f)) problems.push_back("finishes.csv: finish '" + f + "' has no colour");
    names.clear();
    readTable(folder, "swatches.csv", {"name", "color", "default"}, problems, [&](const Cells& c) {
        SwatchRow s{c.required("name"), c.color("color"), c.flag("default")};
        unique("swatch", s.name, names, c);
        cat.swatches.push_back(std::move(s));
    });
    // Can only be judged once the whole table is read; zero defaults are as wrong as two.
    const auto defaults = std::count_if(cat.swatches.begin(), cat.swatches.end(), [](const SwatchRow& s) { return s.isDefault; });
    if (defaults != 1)
        problems.push_back("swatches.csv: " + std::to_string(defaults) + " default swatches; exactly one is the default");
    names.clear();
    readTable(folder, "sliding.csv", {"name", "rail", "finish", "stainless", "vesper"}, problems, [&](const Cells& c) {
        SlidingSystemRow s{c.required("name"), c.required("rail"), c.required("finish"), c.flag("stainless"), c.flag("vesper")};
        if (auto problem = railProblem(s.rail); problem && !s.rail.empty()) c.problem(*problem);
        if (!s.finish.empty() && !knownFinish(s.finish)) c.problem("unknown finish '" + s.finish + "'");
        // a stainless system admits only stainless hardware; its own rail is of the same steel
        if (s.stainless && s.finish != "roestVastStaal") c.problem("a stainless system's rail is roestVastStaal");
        unique("sliding system", s.name, names, c);
        cat.slidingSystems.push_back(std::move(s));
    });
    // the sliding-system chooser has one field per system, by these names
    for (const char* system : {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"})
        if (!names.count(system)) problems.push_back(std::string("sliding.csv: sliding system '") + system + "' is missing");
    // The loop above proves that the six names are present; this count rules out a seventh.
    if (cat.slidingSystems.size() != 6) problems.push_back("sliding.csv: the chooser holds exactly six sliding systems");

    // Waits until here because the hardware table is read after the series. An empty
    // defaultHardware is allowed.
    for (const SeriesRow& s : cat.series)
        if (!s.defaultHardware.empty() &&
            std::none_of(cat.hardware.begin(), cat.hardware.end(), [&](const HardwareRow& h) { return h.name == s.defaultHardware; }))
            problems.push_back("series.csv: series '" + s.name + "': no hardware item '" + s.defaultHardware + "'");
    // A featured series' fixed list height must show all its door rows.
    for (const SeriesRow& s : cat.series) {
        const auto doors = std::count_if(cat.doors.begin(), cat.doors.end(), [&](const DoorRow& d) { return d.series == s.name; });
        if (doors == 0) problems.push_back("series.csv: series '" + s.name + "' has no doors in doors.csv");
        // Two doors share a row and an odd one takes a row of its own. Nine doors need 5 rows, 5 *
        // 422 = 2110, too tall for a list of 1724.5; eight need 1688 and fit.
        const float rows = std::ceil(float(doors) / 2);
        if (!s.shortcut.empty() && rows * kDoorRowPitch > s.listHeight)
            problems.push_back("doors.csv: series '" + s.name + "' has " + std::to_string(doors) +
                               " doors, more than its door list of height " + std::to_string(int(s.listHeight)) + " shows");
    }
    // front() needs at least one series; without any, initialSerie stays empty.
    if (!cat.series.empty()) cat.initialSerie = cat.series.front().name;
    return cat;
}

} // namespace ds::content
