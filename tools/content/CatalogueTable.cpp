/*
 * Turns the six catalogue tables into one Catalogue and collects what is wrong with them in a
 * shared problems list, so one run can report many mistakes. For each table, readTable fetches the
 * text through a reader, parseCsv splits it into rows that remember their line, a read callback
 * builds a value through Cells, and a take callback checks it against earlier rows and stores it.
 * The series table is read before the doors, which are checked against its names. A row whose
 * cells fail a check still enters the catalogue, so the result is fit for use only when no problem
 * was added. The closing checks that compare tables run only when every table was read whole.
 */
#include "CatalogueTable.h"

#include "catalogue/DoorListHeights.h"
#include "catalogue/DoorSize.h"
#include "options/BeslagMateriaal.h"
#include "platform/core/FileSystem.h"
#include "platform/text/Quoted.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace ds::content {

// Scans the text once, character by character. A row that is badly encoded or has the wrong number
// of cells is reported and dropped, and scanning goes on; a fault that makes the rest unreadable
// also clears whole and ends the scan, keeping the rows found so far.
CsvTable parseCsv(std::string_view text, const std::string& file, std::vector<std::string>& problems) {
    CsvTable table{file, {}, {}};
    auto problem = [&](int line, const std::string& what) { problems.push_back(file + ":" + std::to_string(line) + ": " + what); };
    // spreadsheets save UTF-8 with a byte-order mark; it is not part of the first cell
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        problem(1, "UTF-16 text; save the table as UTF-8");
        table.whole = false;
        return table;
    }
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
        ++line;
        const int firstLine = line;
        const size_t rowStart = at;
        // Starts with one empty cell, since each comma opens the next: "a,,b" gives three cells,
        // the middle one empty.
        std::vector<std::string> cells(1);
        bool quoted = false;
        // a quoted cell may run over several lines
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quoted) {
                // A doubled quote inside quotes stands for one quote character, and the extra ++at
                // skips its second half. The end of "say ""hi""" is three quotes: the first two
                // add a quote to the cell and the third closes it.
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
        // The bytes of the row as they stand in the file, without the closing line feed. It must
        // be taken before at moves past that line feed.
        const std::string_view raw = text.substr(rowStart, at - rowStart);
        // At the end of the text this leaves at one past the size, which the outer loop's < test
        // still ends on.
        ++at;
        // An open quote has swallowed everything up to the end of the text, so there are no
        // further rows to go on with. The first line is reported because the quote was opened
        // somewhere in this row.
        if (quoted) {
            problem(firstLine, "a quoted cell is not closed");
            table.whole = false;
            break;
        }
        // the generated scene files are JSON, which holds UTF-8 only; names end at a NUL on the way
        const bool utf8 = isUtf8(raw), nul = raw.find('\0') != std::string_view::npos;
        if (!utf8 || nul) {
            problem(firstLine, utf8 ? "a NUL byte" : "not UTF-8");
            // The first usable row becomes the header. If that row is unreadable, going on would
            // take a data row for the header, so reading ends here; a later bad row is only left
            // out.
            if (table.columns.empty()) { // no header to read the rows by
                table.whole = false;
                break;
            }
            continue;
        }
        // Tested before the cells are trimmed, so a comment's # has to be the very first
        // character, and a line of spaces is not an empty line but a row with one cell.
        if ((cells.size() == 1 && cells[0].empty()) || (!cells[0].empty() && cells[0][0] == '#')) continue;
        // Trims spaces only, also those inside quotes; tabs stay. For "  ab " b is 2 and e is 3,
        // so two characters are kept from position 2. A cell of nothing but spaces becomes empty
        // and is then treated as not filled in.
        for (std::string& cell : cells) {
            const size_t b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cell = b == std::string::npos ? std::string() : cell.substr(b, e - b + 1);
        }
        // The row limit is tested ahead of the width, and only rows that were kept count towards
        // it: with 1000 rows stored, the next one ends the reading whatever its width.
        if (table.columns.empty()) table.columns = std::move(cells);
        else if (table.rows.size() == kMaxTableRows) {
            problem(firstLine, "more than " + std::to_string(kMaxTableRows) + " rows; a table holds at most that many");
            table.whole = false;
            break;
        } else if (cells.size() != table.columns.size())
            problem(firstLine, std::to_string(cells.size()) + " cells, the header has " + std::to_string(table.columns.size()));
        else table.rows.push_back({firstLine, std::move(cells)});
    }
    return table;
}

// The list is built on the first call and lives until the program ends, so callers may hold on to
// the reference.
const std::vector<std::string>& finishNames() {
    static const std::vector<std::string> names = EnumNames<BeslagMateriaal>::names();
    return names;
}

namespace {

// Reads the cells of one row by column name, collecting what is wrong with them.
class Cells {
public:
    // Keeps only pointers, so the table, the row and the problem list must outlive this object.
    // Callbacks get it for the length of one call and must not store it.
    Cells(const CsvTable& table, const CsvTable::Row& row, std::vector<std::string>& problems)
        : table_(&table), row_(&row), problems_(&problems) {}
    // A blank row that notes the columns asked for, in the order asked, and reports nothing.
    explicit Cells(std::vector<std::string>& asked) : asked_(&asked) {}

    // 0 on a blank row; the lines of real rows start at 1.
    int line() const { return row_ ? row_->line : 0; }
    // Does nothing on a blank row, which lets the read callbacks run their checks there without
    // asking which kind of row they were given.
    void problem(const std::string& text) const {
        if (problems_) problems_->push_back(table_->file + ":" + std::to_string(row_->line) + ": " + text);
    }
    // Finds the cell by its column's place in the header. The index is valid for the row too,
    // because parseCsv keeps only rows as wide as the header. A column the table lacks reads as
    // empty; readTable has reported it by then.
    std::string text(std::string_view column) const {
        if (asked_) {
            if (std::find(asked_->begin(), asked_->end(), column) == asked_->end()) asked_->emplace_back(column);
            return {};
        }
        for (size_t i = 0; i < table_->columns.size(); ++i)
            if (table_->columns[i] == column) return row_->cells[i];
        return {};
    }
    // Reports the empty cell here, so callers that go on to check the value skip an empty one and
    // the user gets one message for it instead of two.
    std::string required(std::string_view column) const {
        std::string value = text(column);
        if (value.empty()) problem(std::string(column) + " is empty");
        return value;
    }
    // yes / no; empty means no
    bool flag(std::string_view column, bool byDefault = false) const {
        // The default stands in for an empty cell only. Any text other than yes or no is reported
        // and reads as false, even where the default is true.
        const std::string value = text(column);
        if (value.empty()) return byDefault;
        if (value == "yes") return true;
        if (value != "no") problem(std::string(column) + ": expected yes or no, got " + quote(value));
        return false;
    }
    // A whole number from lowest to highest; empty is 0 (which must lie in the range).
    int integer(std::string_view column, int lowest, int highest) const {
        const std::string value = text(column);
        int out = 0;
        if (value.empty()) return 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
        // Two cases count as out of range: digits that do not fit an int, and a complete number
        // outside the limits. Text such as "12x" stops before its end and falls through to the
        // message about a whole number.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == value.data() + value.size() &&
                                                     (out < lowest || out > highest))) {
            problem(std::string(column) + ": " + quote(value) + " is out of range (" + std::to_string(lowest) + " to " +
                    std::to_string(highest) + ")");
            return 0;
        }
        if (ec != std::errc() || end != value.data() + value.size())
            problem(std::string(column) + ": expected a whole number, got " + quote(value));
        return out;
    }
    // An empty cell gives the default without a range check, so callers must pass a default that
    // lies in the range themselves.
    float number(std::string_view column, float byDefault, float lowest, float highest) const {
        const std::string value = text(column);
        if (value.empty()) return byDefault;
        float out = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
        // from_chars also reads "inf" and "nan" as floating-point values, so a successful parse
        // does not yet mean a usable number; isfinite turns those away.
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(out)) {
            problem(std::string(column) + ": expected a number, got " + quote(value));
            return byDefault;
        }
        if (!(out >= lowest && out <= highest)) {
            // %g keeps the limits short: 0.1f widened to double prints as 0.1. Two floats printed
            // this way and the fixed words stay below 64 characters.
            char range[64];
            std::snprintf(range, sizeof range, " is out of range (%g to %g)", double(lowest), double(highest));
            problem(std::string(column) + ": " + quote(value) + range);
            return byDefault;
        }
        return out;
    }
    // A name that also names files and scene ids: required, and one a path or reference cannot misread.
    std::string name(std::string_view column) const {
        // A refused name comes back empty, which keeps it out of the duplicate check and out of
        // the set of known names.
        std::string value = required(column);
        if (auto why = nameProblem(value); why && !value.empty()) {
            problem(std::string(column) + " " + quote(value) + " " + *why);
            return {};
        }
        return value;
    }
    // An address the app opens in a browser: http or https only.
    std::string url(std::string_view column, bool needed) const {
        std::string value = needed ? required(column) : text(column);
        if (!value.empty() && !isWebAddress(value)) {
            problem(std::string(column) + ": " + quote(value) + " is not an http or https address");
            return {};
        }
        return value;
    }
    // #rrggbb
    Color color(std::string_view column) const {
        const std::string value = required(column);
        unsigned rgb = 0;
        // The length and the # are tested first because from_chars is then given exactly six
        // characters. "#12g456" passes that test, but parsing stops at the g, so end falls short
        // and the value is refused.
        const auto [end, ec] = value.size() == 7 && value[0] == '#'
                                   ? std::from_chars(value.data() + 1, value.data() + 7, rgb, 16)
                                   : std::from_chars_result{value.data(), std::errc::invalid_argument};
        if (ec != std::errc() || end != value.data() + value.size()) {
            if (!value.empty()) problem(std::string(column) + ": expected a colour #rrggbb, got " + quote(value));
            return {};
        }
        // Each channel is one byte scaled to 0 to 1, and alpha is fully opaque: #ff8000 gives
        // 255/255 = 1, 128/255 = about 0.502, and 0.
        return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, 1};
    }

private:
    // Either these first three are set, for a real row, or only asked_ is, for a blank one. The
    // methods tell the two apart by testing for null.
    const CsvTable* table_ = nullptr;
    const CsvTable::Row* row_ = nullptr;
    std::vector<std::string>* problems_ = nullptr;
    std::vector<std::string>* asked_ = nullptr; // a blank row's
};

// Each row of the table read into a row value by read and handed, with its cells, to take. The
// table has exactly the columns read asks for (in any order): read runs once on a blank row to
// learn them, so each column's name is written once, where it is read, and read must ask for every
// column whatever a row holds. False when the file cannot be used (missing, a folder, too large)
// or was read only in part.
template <class Read, class Take>
bool readTable(const TableReader& reader, const std::string& name, std::vector<std::string>& problems, Read&& read,
               Take&& take) {
    std::vector<std::string> columns;
    // Every cell of the blank row reads as empty, so checks inside read may fail here; their
    // messages go nowhere and the returned value is thrown away.
    read(Cells(columns));
    std::string text;
    std::string error = reader(name, text);
    // The limit is applied here as well because a reader passed in by a caller need not have one
    // of its own. It is 1 << 20 = 1048576 bytes.
    if (error.empty() && text.size() > kMaxTableBytes)
        error = "too large: " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxTableBytes);
    if (!error.empty()) {
        problems.push_back(name + ": cannot read the table (" + error + ")");
        return false;
    }
    const CsvTable table = parseCsv(text, name, problems);
    const std::set<std::string> wanted(columns.begin(), columns.end());
    const std::set<std::string> present(table.columns.begin(), table.columns.end());
    // Wrong columns are reported but do not stop the reading, so faults in the rows show up in the
    // same run. A missing required column is therefore also reported as empty for each row.
    for (const std::string& c : table.columns)
        if (!wanted.count(c)) problems.push_back(name + ":1: unknown column " + quote(c));
    for (const std::string& c : columns)
        if (!present.count(c)) problems.push_back(name + ":1: missing column '" + c + "'");
    // The set drops repeats: a header of a, b, a has three columns but only two distinct names.
    if (present.size() != table.columns.size()) problems.push_back(name + ":1: a column is named twice");
    for (const CsvTable::Row& row : table.rows) {
        const Cells cells(table, row, problems);
        // The row is read in full before take runs, so messages about its cells come ahead of
        // those about its relation to other rows.
        take(read(cells), cells);
    }
    // The rows before an early stop have already been handed to take; false tells the caller that
    // the collected names may be incomplete.
    return table.whole;
}

// "730, 780 or 830": the message lists the sizes the size choice itself offers.
std::string oneOf(const std::vector<int>& values) {
    // The separator goes in front of each value but the first, and the last one gets " or ". Two
    // values give "730 or 780", a single one stands alone.
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + std::to_string(values[i]);
    return out;
}

// insert reports through second whether the name was new. An empty name is passed over because it
// was reported when it was read, and two such rows are not duplicates. Names are compared byte by
// byte, so a difference in case makes them distinct.
void unique(const std::string& what, const std::string& name, std::set<std::string>& seen, const Cells& cells) {
    if (!name.empty() && !seen.insert(name).second) cells.problem(what + " " + quote(name) + " is listed twice");
}

} // namespace

Catalogue readCatalogue(const std::filesystem::path& folder, std::vector<std::string>& problems) {
    // Adapts a folder to the reader form. The returned text is the error, and readTable takes an
    // empty one as success; it ignores the contents when there is an error.
    return readCatalogue(
        [&](const std::string& name, std::string& text) {
            Bytes bytes;
            std::string error = readAllBytes((folder / name).string(), bytes, kMaxTableBytes);
            text.assign(bytes.begin(), bytes.end());
            return error;
        },
        problems);
}

Catalogue readCatalogue(const TableReader& reader, std::vector<std::string>& problems) {
    Catalogue cat;
    // The names seen in the table being read. It is shared by all the tables, so it must be
    // cleared between two of them, or a door could clash with a series of the same name.
    std::set<std::string> names;
    bool read = true; // every table could be read: the checks across tables say something
    // &= does not short-circuit, so the remaining tables are still read and checked after one has
    // failed.
    read &= readTable(
        reader, "series.csv", problems,
        [](const Cells& c) {
            SeriesRow s;
            s.line = c.line();
            s.name = c.name("name");
            s.description = c.text("description");
            s.url = c.url("url", true);
            s.colourChoice = c.flag("colourChoice");
            s.finishPainted = c.flag("finishPainted");
            s.primed = c.flag("primed");
            s.sliding = c.flag("sliding");
            s.hinge = c.flag("hinge");
            s.pivot = c.flag("pivot");
            // the options sheet shows one way of hanging a turning door
            if (s.hinge == s.pivot) c.problem("a series hangs on hinges or on a pivot: exactly one of hinge and pivot is yes");
            s.stileWidths = c.flag("stileWidths");
            s.defaultHardware = c.text("defaultHardware");
            s.shortcut = c.text("shortcut");
            // An empty shortcut means the series is not featured: listHeight stays 0 and the check
            // of the list height further down skips it.
            if (!s.shortcut.empty()) {
                if (auto height = doorListHeight(s.shortcut)) s.listHeight = *height;
                else c.problem("shortcut " + quote(s.shortcut) + " is not a door-list handler");
            }
            return s;
        },
        [&](SeriesRow s, const Cells& c) {
            unique("series", s.name, names, c);
            cat.series.push_back(std::move(s));
        });
    // Copied before the set is cleared, because the doors are looked up in it while their own
    // names fill the set.
    std::set<std::string> seriesNames = names;
    names.clear();
    read &= readTable(
        reader, "doors.csv", problems,
        [](const Cells& c) {
            DoorRow d;
            d.line = c.line();
            d.series = c.required("series");
            d.name = c.name("name");
            d.description = c.text("description");
            d.url = c.url("url", false);
            // Read ahead of the leaf, since parseLeafDesign needs the rod width along with the
            // leaf's text.
            d.rodWidth = c.integer("rodWidth", 0, kMaxRodWidth);
            std::string error;
            if (auto leaf = parseLeafDesign(c.required("leaf"), d.rodWidth, error)) d.leaf = *leaf;
            else c.problem(error);
            d.sliding = c.flag("sliding");
            d.pivot = c.flag("pivot");
            d.isVesper2 = c.flag("isVesper2");
            d.verticalStileWidth = c.integer("verticalStileWidth", 0, kMaxStileWidth);
            d.horizontalStileWidth = c.integer("horizontalStileWidth", 0, kMaxStileWidth);
            d.price = c.integer("price", 0, kMaxPrice);
            // This range is only a coarse limit; the check against the common sizes below decides
            // which pairs of width and height are accepted.
            d.width = c.integer("width", 0, 3000);
            d.height = c.integer("height", 0, 3000);
            // the size the customer orders: only the sizes the size choice offers
            if (!isCommonDoorSize({d.width, d.height}))
                c.problem("width x height " + std::to_string(d.width) + " x " + std::to_string(d.height) +
                          ": expected a width of " + oneOf(commonDoorWidths()) + " and a height of " +
                          oneOf(commonDoorHeights()) + " mm");
            return d;
        },
        [&](DoorRow d, const Cells& c) {
            if (!d.series.empty() && !seriesNames.count(d.series)) c.problem("no series " + quote(d.series));
            // door names are object names shown to users; two alike would be one door to the user
            unique("door", d.name, names, c);
            cat.doors.push_back(std::move(d));
        });
    names.clear();
    const std::vector<std::string>& finishes = finishNames();
    auto knownFinish = [&](const std::string& f) { return std::find(finishes.begin(), finishes.end(), f) != finishes.end(); };
    read &= readTable(
        reader, "hardware.csv", problems,
        [&](const Cells& c) {
            HardwareRow h;
            h.name = c.name("name");
            h.shape = c.required("shape");
            h.finish = c.required("finish");
            h.description = c.text("description");
            if (auto problem = hardwareShapeProblem(h.shape); problem && !h.shape.empty()) c.problem(*problem);
            if (!h.finish.empty() && !knownFinish(h.finish)) c.problem("unknown finish " + quote(h.finish));
            // The one flag whose empty cell means yes: an item fits turning doors unless its row
            // says no.
            h.turning = c.flag("turning", true);
            h.sliding = c.flag("sliding");
            h.vesper = c.flag("vesper");
            h.vesper2 = c.flag("vesper2");
            h.grip = c.flag("grip");
            h.guiSize = c.number("guiSize", 1, kMinGuiSize, kMaxGuiSize);
            h.price = c.integer("price", 0, kMaxPrice);
            return h;
        },
        [&](HardwareRow h, const Cells& c) {
            unique("hardware item", h.name, names, c);
            cat.hardware.push_back(std::move(h));
        });
    names.clear();
    read &= readTable(
        reader, "finishes.csv", problems,
        [&](const Cells& c) {
            // Braces evaluate their parts from left to right, so the columns are asked for in the
            // order written here.
            FinishRow f{c.required("finish"), c.color("color")};
            if (!f.name.empty() && !knownFinish(f.name)) c.problem("unknown finish " + quote(f.name));
            return f;
        },
        [&](FinishRow f, const Cells& c) {
            unique("finish", f.name, names, c);
            cat.finishes.push_back(std::move(f));
        });
    // Works the other way round from the row check: that refuses names that are no finish, this
    // finds finishes without a row. It waits for read because a table cut short would make
    // finishes look missing; a failure in an earlier table silences it too.
    for (const std::string& f : finishes)
        if (read && !names.count(f)) problems.push_back("finishes.csv: finish '" + f + "' has no colour");
    names.clear();
    // 0 means none found yet, which cannot be mistaken for a place since lines count from 1.
    int defaultLine = 0; // of the first default swatch
    read &= readTable(
        reader, "swatches.csv", problems,
        [](const Cells& c) { return SwatchRow{c.name("name"), c.color("color"), c.flag("default")}; },
        [&](SwatchRow s, const Cells& c) {
            if (s.isDefault && defaultLine)
                c.problem("a second default swatch; the one on line " + std::to_string(defaultLine) + " is the default");
            else if (s.isDefault) defaultLine = c.line();
            unique("swatch", s.name, names, c);
            cat.swatches.push_back(std::move(s));
        });
    if (read && !defaultLine) problems.push_back("swatches.csv: no default swatch; exactly one is the default");
    names.clear();
    read &= readTable(
        reader, "sliding.csv", problems,
        [&](const Cells& c) {
            SlidingSystemRow s{c.name("name"), c.required("rail"), c.required("finish"), c.flag("stainless"), c.flag("vesper")};
            if (auto problem = railProblem(s.rail); problem && !s.rail.empty()) c.problem(*problem);
            if (!s.finish.empty() && !knownFinish(s.finish)) c.problem("unknown finish " + quote(s.finish));
            // a stainless system admits only stainless hardware; its own rail is of the same steel
            if (s.stainless && s.finish != "roestVastStaal") c.problem("a stainless system's rail is roestVastStaal");
            return s;
        },
        [&](SlidingSystemRow s, const Cells& c) {
            unique("sliding system", s.name, names, c);
            cat.slidingSystems.push_back(std::move(s));
        });
    // what follows compares the tables: with one unread, it would only list what that one holds
    if (!read) return cat;
    // the sliding-system chooser has one field per system, by these names
    for (const char* system : {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"})
        if (!names.count(system)) problems.push_back(std::string("sliding.csv: sliding system '") + system + "' is missing");
    // Together with the loop above this allows the six named systems and no others: the loop finds
    // a missing one, the count an extra or repeated row.
    if (cat.slidingSystems.size() != 6) problems.push_back("sliding.csv: the chooser holds exactly six sliding systems");

    // the app opens on the first series and shows its first door
    if (cat.series.empty()) problems.push_back("series.csv: no series; the catalogue needs at least one series with a door");
    for (const SeriesRow& s : cat.series) {
        const std::string at = "series.csv:" + std::to_string(s.line) + ": ";
        const std::string who = "series " + quote(s.name);
        if (!s.defaultHardware.empty() &&
            std::none_of(cat.hardware.begin(), cat.hardware.end(), [&](const HardwareRow& h) { return h.name == s.defaultHardware; }))
            problems.push_back(at + who + ": no hardware item " + quote(s.defaultHardware));
        // Pointers into cat.doors, in table order. They stay valid because no door is added any
        // more, and the order decides which doors count as hidden below.
        std::vector<const DoorRow*> doors;
        for (const DoorRow& d : cat.doors)
            if (d.series == s.name) doors.push_back(&d);
        if (doors.empty()) problems.push_back(at + who + " has no doors in doors.csv");
        if (s.shortcut.empty()) continue;
        // A featured series' fixed list height must show all its door rows, and no more than a row
        // of empty space below them: the list neither hides doors nor scrolls on into nothing.
        const auto rowsShown = size_t(s.listHeight / kMainDoorListRowPitch);
        // Rounds up, since a partly filled row takes a whole row's height; rowsShown rounds down,
        // so a row that is cut off does not count as shown. If a row held 3 tiles, 7 doors would
        // give (7 + 2) / 3 = 3 rows.
        const size_t rows = (doors.size() + kDoorTilesPerRow - 1) / kDoorTilesPerRow;
        const std::string facts = who + " has " + std::to_string(doors.size()) + " doors, ";
        const std::string list = "its door list of height " + std::to_string(int(s.listHeight)) + " (" +
                                 s.shortcut + " in src/catalogue/DoorListHeights.h)";
        if (rows > rowsShown) {
            // The index is in bounds because needing more rows than are shown means having more
            // doors than those rows hold. With 3 tiles a row, 2 rows shown and 7 doors, it is 6,
            // the seventh door. The message points at that door's line, while a list with too few
            // doors is reported at the series.
            const DoorRow& firstHidden = *doors[rowsShown * kDoorTilesPerRow];
            problems.push_back("doors.csv:" + std::to_string(firstHidden.line) + ": " + facts + "more than " + list +
                               " shows; this one and those after it would be hidden");
        } else if (rows < rowsShown)
            problems.push_back(at + facts + "too few to fill " + list + ": it would scroll on into empty rows");
    }
    // Set only on this path, so it stays empty when a table could not be read. The order of the
    // rows in series.csv thus decides which series comes first.
    if (!cat.series.empty()) cat.initialSerie = cat.series.front().name;
    return cat;
}

// Gives the first reason found, worded to follow the quoted name in a message. The length counts
// bytes, so a letter outside ASCII takes more than one. An empty name passes; Cells::required is
// what reports it.
std::optional<std::string> nameProblem(std::string_view name) {
    if (name.size() > kMaxNameLength) return "is longer than " + std::to_string(kMaxNameLength) + " bytes";
    if (name.find("..") != std::string_view::npos) return "contains '..'";
    for (const char c : name) {
        if (c == '/' || c == '\\') return "contains a path separator";
        // "#id:Type" and "#id/Child" in the scene files
        if (c == ':') return "contains ':'";
        // The cast matters where char is signed: bytes of a UTF-8 letter would be negative there,
        // compare as less than 0x20 and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "contains a control character";
    }
    return std::nullopt;
}

bool isWebAddress(std::string_view url) {
    // The length of the scheme, which is also where the host begins; 0 means neither scheme
    // matched. The comparison is case-sensitive, so the scheme must be in lower case.
    const size_t host = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
    if (host == 0 || host == url.size() || url[host] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

} // namespace ds::content
