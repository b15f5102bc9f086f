/*
 * Checks the door catalogue from its CSV tables to the scene templates generated from them. The
 * first tests read the built-in tables and require rows that exercise each naming rule and option.
 * The fault tests copy those tables to a temporary folder, replace one and look for the expected
 * message from readCatalogue. The scene tests load the generated templates into an engine and
 * compare the components with the same tables. They need registerAllTypes() to run first and the
 * build's content step to have produced the templates.
 */
#include "CatalogueScene.h"
#include "CatalogueTable.h"

#include "catalogue/BeslagPositioner.h"
#include "catalogue/DisplayNames.h"
#include "catalogue/DoorListHeights.h"
#include "catalogue/SeriesManager.h"
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "options/Beslag.h"
#include "options/DoorColor.h"
#include "options/colorManager.h"
#include "platform/ui/Image.h"
#include "options/BeslagManager.h"
#include "options/SchuifSysteem.h"
#include "options/schuifsysteemManager.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "player/AppTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace ds::content {
namespace {

// The tables the app is built from, so an edit to the catalogue data can fail the tests that read
// them.
const std::filesystem::path kTables = std::filesystem::path(DOORSIGHT_ASSET_DIR) / "catalogue";

// Reads the built-in tables and fails the calling test if they have a problem, yet still returns
// what was read, so the caller carries on.
Catalogue builtIn() {
    std::vector<std::string> problems;
    Catalogue cat = readCatalogue(kTables, problems);
    // The message is evaluated only when the check fails, which means the list has a first element
    // to show.
    EXPECT_TRUE(problems.empty()) << problems.front();
    return cat;
}

TEST(BuiltInCatalogueTest, HoldsTheElevenSeriesAndAtLeastSixtyDoors) {
    const Catalogue cat = builtIn();
    std::set<std::string> names;
    // A set, so the comparison ignores row order, and a series listed twice would not show up
    // here.
    for (const SeriesRow& s : cat.series) names.insert(s.name);
    EXPECT_EQ(names, (std::set<std::string>{"Morrow", "Linden", "Quill", "Sorrel", "Halyard", "Kestrel", "Ember", "Pewter",
                                            "Vesper", "Vesper Ultra", "Vesper 2"}));
    EXPECT_GE(cat.doors.size(), 60u);
    EXPECT_GE(cat.hardware.size(), 20u);
    EXPECT_GE(cat.swatches.size(), 8u);
    // every featured series has its door-list shortcut
    std::set<std::string> handlers;
    // Collects the shortcuts the table uses; the check then runs from the door-list heights, so a
    // height whose handler no series names is a failure. Series without a shortcut just add an
    // empty string.
    for (const SeriesRow& s : cat.series) handlers.insert(s.shortcut);
    for (const DoorListHeight& k : kDoorListHeights) EXPECT_TRUE(handlers.count(std::string(k.handler))) << k.handler;
}

// Guards the coverage of the data, not only the renaming: if the last door that triggers a rule is
// removed from the table, this fails although friendlyDoorName() has not changed.
TEST(BuiltInCatalogueTest, DoorNamesReachEveryDisplayNameRule) {
    // what each rule leaves in the shown name, and a name that no rule touches
    const std::vector<std::pair<std::string, std::string>> rules = {
        {"VTM", "VTM "}, {"VTN", "VTN "}, {"VTP", "VTP "}, {"E0", "E 0"}, {"GIL", "glas-in-lood"},
        {"FacetBlank", "Facet Blank"}, {"FacetSatinato", "Facet Satinato"}, {"CanaleMat", "Canalé Mat"},
        {"CanaleBlank", "Canalé Blank"}, {"BV30min", " BV 30 min."}, {"VTNBV30min", "VTN BV 30 min."}};
    const Catalogue cat = builtIn();
    for (const auto& [pattern, shown] : rules) {
        // One and the same door must hold the raw pattern and show the replaced text. A name with
        // "E0" counts only if its shown form contains "E 0".
        bool reached = false;
        for (const DoorRow& d : cat.doors)
            if (d.name.find(pattern) != std::string::npos && friendlyDoorName(d.name).find(shown) != std::string::npos)
                reached = true;
        EXPECT_TRUE(reached) << pattern;
    }
    bool unchanged = false;
    // A single door whose shown name equals its table name is enough, which proves that the rules
    // leave some names alone.
    for (const DoorRow& d : cat.doors) unchanged |= friendlyDoorName(d.name) == d.name;
    EXPECT_TRUE(unchanged) << "a door name that no rule changes";
}

TEST(BuiltInCatalogueTest, HardwareNamesReadAsDutchNotAsFinishCodes) {
    // a finish's code word written into a name shows as it stands: "Lyra matChroom"
    for (const HardwareRow& h : builtIn().hardware)
        for (const std::string& code : finishNames()) {
            // Only codes with a capital inside are checked: "matChroom" is plainly a code, while
            // "chroom" is also an ordinary word that may stay in a name. The cast is needed
            // because isupper() is undefined for negative char values.
            const bool camelCase = std::any_of(code.begin(), code.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
            if (camelCase) {
                EXPECT_EQ(friendlyBeslagName(h.name).find(code), std::string::npos) << h.name;
            }
        }
}

// Requires the built-in data to take both sides of each series option at least once, so that no
// option path goes without a real example.
TEST(BuiltInCatalogueTest, SeriesFlagsReachEveryOptionPath) {
    const Catalogue cat = builtIn();
    std::set<std::string> paths;
    for (const SeriesRow& s : cat.series) {
        paths.insert(s.colourChoice ? "colour choice" : "default colour only");
        paths.insert(s.sliding ? "sliding" : "no sliding");
        paths.insert(s.hinge ? "hinge" : "pivot");
        // Has no opposite entry, unlike the three above: a table in which every series had a
        // painted finish would still pass.
        if (s.finishPainted) paths.insert("finish painted");
    }
    EXPECT_EQ(paths, (std::set<std::string>{"colour choice", "default colour only", "sliding", "no sliding",
                                            "hinge", "pivot", "finish painted"}));
    // Kinds gathers the hardware variants that occur anywhere in the table; one item can add
    // several of them.
    std::set<std::string> finishes, kinds;
    for (const HardwareRow& h : cat.hardware) {
        finishes.insert(h.finish);
        if (h.turning) kinds.insert("turning");
        if (h.sliding) kinds.insert("sliding");
        if (h.vesper) kinds.insert("vesper");
        if (h.vesper2) kinds.insert("vesper2");
        if (h.name.find("Tamsin30") != std::string::npos) kinds.insert("Tamsin30");
        if (h.name.find("Tamsin50") != std::string::npos) kinds.insert("Tamsin50");
        if (h.sliding && h.finish == "roestVastStaal") kinds.insert("stainless sliding");
    }
    // The reader reports unknown finishes, as the 'goud' fault case shows, so equal counts mean
    // that every known finish is used by some item.
    EXPECT_EQ(finishes.size(), finishNames().size());
    // One for each insert above: turning, sliding, vesper, vesper2, Tamsin30, Tamsin50 and
    // stainless sliding.
    EXPECT_EQ(kinds.size(), 7u);
    int stainless = 0;
    // Adds 1 for each row whose flag is true; the two expected are Yarrow and Cobalt, as the
    // sliding-systems scene test also has it.
    for (const SlidingSystemRow& s : cat.slidingSystems) stainless += s.stainless;
    EXPECT_EQ(stainless, 2);
}

// Fills dir with a copy of every built-in CSV table, using the text in replaced for the file names
// listed there. A listed name that matches no built-in table is ignored, so a misspelt one would
// leave the tables unchanged.
void writeTables(const test::TempDir& dir, const std::map<std::string, std::string>& replaced) {
    for (const auto& entry : std::filesystem::directory_iterator(kTables)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (auto it = replaced.find(name); it != replaced.end()) text = it->second;
        // The temporary stream is flushed and closed at the end of this statement, so the table is
        // complete before anyone reads it.
        std::ofstream(dir / name) << text;
    }
}

// One broken table and the message it must cause; the other tables stay as built in.
struct FaultCase {
    std::string table;
    // The whole content of the file, header included, not just the faulty row.
    std::string text;
    std::string problem; // part of the reported line
};

class CatalogueFaultTest : public testing::TestWithParam<FaultCase> {};

// Looks for the expected text anywhere in the joined report, since one bad table can cause further
// problems, such as series left without doors. The full report is printed on failure.
TEST_P(CatalogueFaultTest, IsReportedWithItsPlace) {
    test::TempDir dir;
    writeTables(dir, {{GetParam().table, GetParam().text}});
    std::vector<std::string> problems;
    readCatalogue(dir.path(), problems);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
}

const char* const kSeriesHeader =
    "name,colourChoice,finishPainted,primed,sliding,hinge,pivot,stileWidths,defaultHardware,shortcut,url,description\n";
const char* const kHardwareHeader = "name,shape,finish,turning,sliding,vesper,vesper2,grip,guiSize,price,description\n";
// Fourteen columns, so each row needs thirteen commas; a row that breaks this may be reported for
// its shape instead of the fault it was written for.
const char* const kDoorsHeader =
    "series,name,leaf,width,height,rodWidth,sliding,pivot,isVesper2,verticalStileWidth,horizontalStileWidth,price,url,description\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, CatalogueFaultTest,
    testing::Values(
        FaultCase{"doors.csv", "series,name\nMorrow,A\n", "doors.csv:1: missing column 'leaf'"},
        // the header is checked without a row to read, too
        FaultCase{"sliding.csv", "name,rail,finish,stainless\n", "sliding.csv:1: missing column 'vesper'"},
        FaultCase{"swatches.csv", "name,color,default,shade\nWit,#FFFFFF,yes,\n", "swatches.csv:1: unknown column 'shade'"},
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Morrow,A,door,830,2115,,,,,,,,,\n"), "doors.csv:2: unknown leaf 'door'"},
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Nowhere,A,flat,830,2115,,,,,,,,,\n"), "no series 'Nowhere'"},
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,maybe,,,,,,,\n"), "expected yes or no, got 'maybe'"},
        // a size no one orders, or none at all
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Morrow,A,flat,800,2115,,,,,,,,,\n"),
                  "doors.csv:2: width x height 800 x 2115: expected a width of 730, 780, 830, 880 or 930 and a height of 2015, 2115 or 2315 mm"},
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Morrow,A,flat,,,,,,,,,,,\n"), "doors.csv:2: width x height 0 x 0"},
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,,,\nMorrow,A,flat,830,2115,,,,,,,,,\n"),
                  "doors.csv:3: door 'A' is listed twice"},
        FaultCase{"doors.csv", (std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,\"twelve,,,\n"), "a quoted cell is not closed"},
        // Morrow's door list is 1724.5 high: five rows of tiles do not fit
        FaultCase{"doors.csv",
                  (std::string(kDoorsHeader) + "Morrow,A1,flat,830,2115,,,,,,,,,\nMorrow,A2,flat,830,2115,,,,,,,,,\nMorrow,A3,flat,830,2115,,,,,,,,,\n"
                                               "Morrow,A4,flat,830,2115,,,,,,,,,\nMorrow,A5,flat,830,2115,,,,,,,,,\nMorrow,A6,flat,830,2115,,,,,,,,,\n"
                                               "Morrow,A7,flat,830,2115,,,,,,,,,\nMorrow,A8,flat,830,2115,,,,,,,,,\nMorrow,A9,flat,830,2115,,,,,,,,,\n"),
                  "doors.csv:10: series 'Morrow' has 9 doors, more than its door list of height 1724 (morrowGekozen in "
                  "src/catalogue/DoorListHeights.h) shows"},
        // and three rows of tiles leave more than a row of it empty
        FaultCase{"doors.csv",
                  (std::string(kDoorsHeader) + "Morrow,A1,flat,830,2115,,,,,,,,,\nMorrow,A2,flat,830,2115,,,,,,,,,\n"
                                               "Morrow,A3,flat,830,2115,,,,,,,,,\nMorrow,A4,flat,830,2115,,,,,,,,,\n"
                                               "Morrow,A5,flat,830,2115,,,,,,,,,\n"),
                  "series.csv:6: series 'Morrow' has 5 doors, too few to fill its door list of height 1724"},
        FaultCase{"series.csv", (std::string(kSeriesHeader) + "Morrow,yes,,,,,,,,morrowKozen,https://x.example,\n"),
                  "shortcut 'morrowKozen' is not a door-list handler"},
        FaultCase{"series.csv", (std::string(kSeriesHeader) + "Morrow,yes,,,,yes,yes,,,,https://x.example,\n"),
                  "series.csv:2: a series hangs on hinges or on a pivot"},
        FaultCase{"series.csv", (std::string(kSeriesHeader) + "Morrow,yes,,,,,,,Klink_goud,,https://x.example,\n"),
                  "series.csv:2: series 'Morrow': no hardware item 'Klink_goud'"},
        FaultCase{"hardware.csv",
                  "name,shape,finish,turning,sliding,vesper,vesper2,grip,guiSize,price,description\nX,lever,goud,,,,,,,,\n",
                  "hardware.csv:2: unknown finish 'goud'"},
        FaultCase{"swatches.csv", "name,color,default\nWit,#FFFFFF,yes\nZwart,#000000,yes\n",
                  "swatches.csv:3: a second default swatch; the one on line 2 is the default"},
        FaultCase{"swatches.csv", "name,color,default\nWit,#FFFFFF,no\n", "swatches.csv: no default swatch"},
        FaultCase{"swatches.csv", "name,color,default\nWit,white,yes\n", "expected a colour #rrggbb, got 'white'"},
        FaultCase{"sliding.csv",
                  "name,rail,finish,stainless,vesper\nRune,flat,nero,,\nSable,flat,nero,,\nTarn,flat,nero,,\nWren,flat,nero,,\n"
                  "Yarrow,round,roestVastStaal,yes,\nKobalt,round,roestVastStaal,yes,\n",
                  "sliding system 'Cobalt' is missing"},
        FaultCase{"sliding.csv", "name,rail,finish,stainless,vesper\nYarrow,round,chroom,yes,\n",
                  "sliding.csv:2: a stainless system's rail is roestVastStaal"},
        FaultCase{"sliding.csv", "name,rail,finish,stainless,vesper\nYarrow,oval,roestVastStaal,yes,\n", "unknown rail 'oval'"},
        FaultCase{"finishes.csv", "finish,color\nmatChroom,#B4B8BC\n", "finish 'nero' has no colour"},
        // names become file names and scene ids: none may lead out of the output folder or misread as a path
        FaultCase{"hardware.csv", std::string(kHardwareHeader) + "../../../ESCAPED,lever,chroom,,,,,,,,\n",
                  "hardware.csv:2: name '../../../ESCAPED' contains '..'"},
        FaultCase{"hardware.csv", std::string(kHardwareHeader) + "Lyra/chroom,lever,chroom,,,,,,,,\n",
                  "hardware.csv:2: name 'Lyra/chroom' contains a path separator"},
        FaultCase{"sliding.csv", "name,rail,finish,stainless,vesper\nRune\\..,flat,nero,,\n", "sliding.csv:2: name"},
        FaultCase{"series.csv", std::string(kSeriesHeader) + "Mor:row,yes,,,,,,,,,https://x.example,\n", "contains ':'"},
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow," + std::string(65, 'D') + ",flat,830,2115,,,,,,,,,\n",
                  "is longer than 64 bytes"},
        FaultCase{"hardware.csv", std::string(kHardwareHeader) + std::string("Lyra\0x,lever,chroom,,,,,,,,\n", 29),
                  "hardware.csv:2: a NUL byte"},
        FaultCase{"swatches.csv", "name,color,default\nWit\tgrijs,#FFFFFF,yes\n", "contains a control character"},
        // the scene files are JSON: text that is not UTF-8 cannot go into them
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,,,Deur in \xff\xfe wit\n",
                  "doors.csv:2: not UTF-8"},
        FaultCase{"series.csv", "\xFF\xFEn\0a\0m\0e\0", "series.csv:1: UTF-16 text; save the table as UTF-8"},
        // every number has a range the app and its models can take
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,glass:2,830,2115,2000000000,,,,,,,,\n",
                  "doors.csv:2: rodWidth: '2000000000' is out of range (0 to 100)"},
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,-120,,,,\n",
                  "verticalStileWidth: '-120' is out of range (0 to 400)"},
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,-1,,\n", "price: '-1' is out of range"},
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,99999999999,,\n",
                  "price: '99999999999' is out of range"},
        FaultCase{"hardware.csv", std::string(kHardwareHeader) + "X,lever,chroom,,,,,,,1e38,\n",
                  "price: expected a whole number, got '1e38'"},
        FaultCase{"hardware.csv", std::string(kHardwareHeader) + "X,lever,chroom,,,,,,1e38,,\n",
                  "hardware.csv:2: guiSize: '1e38' is out of range (0.1 to 4)"},
        FaultCase{"hardware.csv", std::string(kHardwareHeader) + "X,lever,chroom,,,,,,-1,,\n", "guiSize: '-1' is out of range"},
        // the app opens these in a browser: only web pages
        FaultCase{"series.csv", std::string(kSeriesHeader) + "Morrow,yes,,,,,,,,,javascript:alert(1),\n",
                  "series.csv:2: url: 'javascript:alert(1)' is not an http or https address"},
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,,--help,\n",
                  "doors.csv:2: url: '--help' is not an http or https address"},
        FaultCase{"doors.csv", std::string(kDoorsHeader) + "Morrow,A,flat,830,2115,,,,,,,,https:// x,\n", "is not an http or https address"},
        // the app opens on the first series and its first door
        FaultCase{"series.csv", std::string(kSeriesHeader), "series.csv: no series; the catalogue needs at least one series"},
        FaultCase{"doors.csv", std::string(kDoorsHeader), "series.csv:5: series 'Linden' has no doors in doors.csv"}));

// A table the build cannot use at all says so in one line, and quickly: nothing else is read into it.
TEST(CatalogueFileTest, AnUnusableTableIsItsOneProblem) {
    struct Case {
        const char* name;
        // Creates the unusable hardware table at the given path; doing nothing stands for a
        // missing file.
        std::function<void(const std::string& table)> make;
        std::string problem;
    };
    // a hardware table of n good rows
    auto rows = [](size_t n) {
        // Returns a function that keeps its own copy of n, since it runs later, in the loop over
        // the cases.
        return [n](const std::string& t) {
            std::ofstream out(t);
            out << kHardwareHeader;
            for (size_t i = 0; i < n; ++i) out << "Item" << i << ",lever,chroom,,,,,,,4900,\n";
        };
    };
    const Case cases[] = {
        {"a folder", [](const std::string& t) { std::filesystem::create_directory(t); }, "hardware.csv: cannot read the table (not a file"},
        {"missing", [](const std::string&) {}, "hardware.csv: cannot read the table (cannot open"},
        {"a million rows", rows(1'000'000), "hardware.csv: cannot read the table (too large"},
        {"more rows than a table holds", rows(kMaxTableRows + 1), "hardware.csv:1002: more than 1000 rows"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        writeTables(dir, {});
        // The good copy has to go first: the missing case needs no file there, and a folder cannot
        // be created where a file of that name exists.
        std::filesystem::remove(dir / "hardware.csv");
        c.make(dir / "hardware.csv");
        std::vector<std::string> problems;
        readCatalogue(dir.path(), problems);
        // Exactly one problem: series that name a default hardware item must not each add a
        // complaint because the hardware table could not be read.
        ASSERT_EQ(problems.size(), 1u) << c.name << ": " << problems.front();
        // Compares only the start, as some of these messages go on with further detail.
        EXPECT_TRUE(problems[0].starts_with(c.problem)) << c.name << ": " << problems[0];
    }
}

// Spreadsheets save UTF-8 with a byte-order mark before the first comment line.
TEST(CatalogueFileTest, AByteOrderMarkIsNotPartOfTheTable) {
    test::TempDir dir;
    std::ifstream in(kTables / "series.csv");
    const std::string series((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Puts the three bytes of the UTF-8 mark in front of the otherwise unchanged series table.
    writeTables(dir, {{"series.csv", "\xEF\xBB\xBF" + series}});
    std::vector<std::string> problems;
    const Catalogue cat = readCatalogue(dir.path(), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    // An empty problem list alone would not prove that rows were read, so the count is compared
    // with the unmarked table.
    EXPECT_EQ(cat.series.size(), builtIn().series.size());
}

TEST(CatalogueSceneTest, TheGeneratedTemplateIsCleanAndRegistersEverySeriesAndDoor) {
    // Scene files name their components by type, so the types must be registered before the
    // template is checked or loaded.
    registerAllTypes();
    const std::filesystem::path generated = std::filesystem::path(DOORSIGHT_BINARY_DIR) / "assets/templates/Catalogue.json";
    ASSERT_TRUE(std::filesystem::exists(generated)) << "made by the build's content step";
    // Adds one failure per problem instead of stopping at the first, so a single run lists them
    // all.
    for (const SceneProblem& p : checkSceneFiles({generated})) ADD_FAILURE() << p.text();

    // placed in a scene, every series and door registers with the registry
    test::TempDir dir;
    std::ofstream(dir / "Place.json") << R"({ "objects": [ { "template": "Catalogue", "id": "sm" } ] })";
    Engine engine;
    // Loads at once, so the objects can be looked up below without stepping the engine.
    ASSERT_TRUE(SceneManager::loadSceneFile(dir / "Place.json", SceneManager::When::Now));
    auto* registry = engine.scene().findFirstComponent<SeriesManager>();
    ASSERT_TRUE(registry);
    const Catalogue cat = builtIn();
    // Summed over all series and compared with the table at the end, which catches a product that
    // belongs to no door row.
    size_t doors = 0;
    for (const SeriesRow& s : cat.series) {
        Serie* serie = registry->getSerie(s.name);
        ASSERT_TRUE(serie) << s.name;
        EXPECT_EQ(serie->kleurKeuzeMogelijk, s.colourChoice) << s.name;
        EXPECT_EQ(serie->isPivotingDoorCompatible, s.pivot) << s.name;
        EXPECT_EQ(serie->url, s.url);
        doors += serie->products.size();
        // one door stands in the room until the user picks one: the series' first row
        std::vector<std::string> shown;
        for (const Ref<Product>& p : serie->products)
            if (p->gameObject().activeSelf()) shown.push_back(p->gameObject().name());
        // Finds the series' first door in table order, the one expected to be visible; doors of
        // other series may stand before it.
        const auto first = std::find_if(cat.doors.begin(), cat.doors.end(), [&](const DoorRow& d) { return d.series == s.name; });
        ASSERT_NE(first, cat.doors.end()) << s.name;
        EXPECT_EQ(shown, std::vector<std::string>{first->name}) << s.name;
    }
    // every door carries its size from the table
    for (const DoorRow& d : cat.doors) {
        const Serie* serie = registry->getSerie(d.series);
        const auto p = std::find_if(serie->products.begin(), serie->products.end(),
                                    [&](const Ref<Product>& p) { return p->gameObject().name() == d.name; });
        // Stops before p is dereferenced when the series has no product named after the door.
        ASSERT_NE(p, serie->products.end()) << d.name;
        EXPECT_EQ((*p)->size(), (DoorSize{d.width, d.height})) << d.name;
        EXPECT_TRUE(isCommonDoorSize((*p)->size())) << d.name;
    }
    EXPECT_EQ(doors, cat.doors.size());
    EXPECT_EQ(registry->initialSerie, cat.series.front().name);

    // every hardware item registers, with its twin on the leaf's back face, facing the other way
    auto* hardware = engine.scene().findFirstComponent<BeslagManager>();
    ASSERT_TRUE(hardware);
    // Sizes must match before the names and twins mean anything; a row lost in generation fails
    // here.
    ASSERT_EQ(hardware->registeredBeslag().size(), cat.hardware.size());
    ASSERT_TRUE(hardware->getCurrentBeslag());
    // With nothing chosen yet, the current item is the first row of the hardware table, so
    // reordering that table changes the default.
    EXPECT_EQ(hardware->getCurrentBeslag()->gameObject().name(), cat.hardware.front().name);
    for (const Ref<Beslag>& item : hardware->registeredBeslag()) {
        const std::string name = item->gameObject().name();
        ASSERT_TRUE(item->beslagitemMirrored) << name;
        const Transform& twin = item->beslagitemMirrored->transform();
        // The twin is a child of its item, so it moves along when the item is placed elsewhere on
        // the leaf.
        EXPECT_EQ(twin.parent(), &item->transform()) << name;
        EXPECT_EQ(twin.gameObject().getComponent<MeshRenderer>()->mesh, item->getComponent<MeshRenderer>()->mesh) << name;
        // Measured from the registry's position, so the check does not depend on where the
        // template is placed. The item lies half a leaf thickness on the negative z side and its
        // twin equally far on the positive side, one full thickness apart.
        const float front = item->transform().position().z - registry->transform().position().z;
        const float back = twin.position().z - registry->transform().position().z;
        EXPECT_NEAR(front, -kLeafThickness / 2, 1e-5f) << name;
        EXPECT_NEAR(back, kLeafThickness / 2, 1e-5f) << name;
        // Both share one mesh, so the twin needs a negative z scale to point away from the leaf
        // instead of into it.
        EXPECT_LT(twin.lossyScale().z, 0) << name << ": reaches out of the back face";
    }
    EXPECT_EQ(registry->getSerie("Vesper 2")->defaultBeslag->gameObject().name(), "Lyra_Vesper_2");

    // the turning-door hardware follows the series to its spot on the leaf
    ASSERT_TRUE(registry->draaiBeslagPositioner);
    const Transform& turning = registry->draaiBeslagPositioner->transform();
    const Vec3 origin = registry->transform().position();
    // One series for each of the three spots; Linden stands for those without a spot of their own.
    // The first entry spells out std::pair so that the type of the list can be deduced.
    for (const auto& [serie, spot] : {std::pair{"Vesper", kTurningSpots.vesper}, {"Vesper Ultra", kTurningSpots.vesperUltra},
                                      {"Linden", kTurningSpots.other}}) {
        registry->activateSerie(registry->getSerie(serie)); // stops at the tiles: this scene has no door list
        // Called by hand because no frame is stepped in this test.
        registry->draaiBeslagPositioner->checkBeslagPosition();
        // The length of the difference between the actual and the expected offset from the
        // registry, so an error along any axis counts.
        EXPECT_LT(glm::length(turning.position() - origin - spot), 1e-5f) << serie;
    }
}

// Covers both sources of a door's address. Without one of its own, the name is lowercased, its
// underscores become hyphens and it is appended to the series address after a slash: Linden_VTN_5
// ends up as linden-vtn-5. An address of its own is returned as it is.
TEST(CatalogueSceneTest, DoorsWithoutAnAddressGetOneUnderTheirSeries) {
    SeriesRow series;
    series.url = "https://www.doorsight.example/series/linden";
    DoorRow door;
    door.name = "Linden_VTN_5";
    EXPECT_EQ(doorUrl(door, series), "https://www.doorsight.example/series/linden/linden-vtn-5");
    door.url = "https://elsewhere.example/d";
    EXPECT_EQ(doorUrl(door, series), "https://elsewhere.example/d");
}

} // namespace
} // namespace ds::content

namespace ds::content {
namespace {

TEST(SlidingSystemsSceneTest, TheSixSystemsLoadHiddenWithTheirStainlessFlags) {
    registerAllTypes();
    const std::filesystem::path generated = std::filesystem::path(DOORSIGHT_BINARY_DIR) / "assets/templates/SlidingSystems.json";
    for (const SceneProblem& p : checkSceneFiles({generated})) ADD_FAILURE() << p.text();

    test::TempDir dir;
    std::ofstream(dir / "Place.json") << R"({ "objects": [ { "template": "SlidingSystems" } ] })";
    Engine engine;
    ASSERT_TRUE(SceneManager::loadSceneFile(dir / "Place.json", SceneManager::When::Now));
    engine.step(); // the chooser hides every system before its first frame
    auto* chooser = engine.scene().findFirstComponent<schuifsysteemManager>();
    ASSERT_TRUE(chooser);
    // Pairs each of the chooser's references with the stainless flag expected of it; a reference
    // the template left unset fails the first check in the loop.
    const std::vector<std::pair<Ref<GameObject>, bool>> systems = {{chooser->Rune, false}, {chooser->Sable, false},
                                                                   {chooser->Tarn, false}, {chooser->Wren, false},
                                                                   {chooser->Yarrow, true}, {chooser->Cobalt, true}};
    for (const auto& [system, stainless] : systems) {
        ASSERT_TRUE(system);
        EXPECT_FALSE(system->activeSelf()) << system->name();
        ASSERT_TRUE(system->getComponent<SchuifSysteem>());
        EXPECT_EQ(system->getComponent<SchuifSysteem>()->isRVS, stainless) << system->name();
        EXPECT_TRUE(system->getComponent<MeshRenderer>()->mesh) << system->name();
    }
    // Comes after the loop, which expects all six to be hidden; selecting Yarrow must make it
    // visible.
    chooser->yarrowSelected();
    EXPECT_TRUE(chooser->Yarrow->activeSelf());
}

} // namespace
} // namespace ds::content

namespace ds::content {
namespace {

TEST(SwatchesSceneTest, EverySwatchTakesItsColourAndTheDefaultOneStandsAloneWithoutASeries) {
    registerAllTypes();
    const std::filesystem::path generated = std::filesystem::path(DOORSIGHT_BINARY_DIR) / "assets/templates/Swatches.json";
    for (const SceneProblem& p : checkSceneFiles({generated})) ADD_FAILURE() << p.text();

    test::TempDir dir;
    // The swatches are placed under a canvas of 1080 by 1920, as they are UI elements laid out
    // inside a parent rectangle.
    std::ofstream(dir / "Place.json") << R"({ "objects": [ { "name": "Canvas", "rect": { "sizeDelta": [1080, 1920] },
        "components": [ { "type": "Canvas" } ], "children": [ { "template": "Swatches", "id": "colours" } ] } ] })";
    Engine engine;
    ASSERT_TRUE(SceneManager::loadSceneFile(dir / "Place.json", SceneManager::When::Now));
    auto* manager = engine.scene().findFirstComponent<colorManager>();
    ASSERT_TRUE(manager);
    const Catalogue cat = builtIn();
    std::vector<DoorColor*> swatches;
    // Has to visit inactive objects too: only the default swatch is active, yet the count below
    // must equal all the table's rows.
    engine.scene().forEachObject([&](GameObject& go) {
        if (auto* swatch = go.getComponent<DoorColor>()) swatches.push_back(swatch);
    });
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(swatches.size(), cat.swatches.size());
    for (size_t i = 0; i < swatches.size(); ++i) {
        // Pairs by position, so the swatches must be visited in table order; the name check below
        // fails if they are not.
        const SwatchRow& row = cat.swatches[i];
        EXPECT_EQ(swatches[i]->gameObject().name(), row.name);
        // Distance between the two colours over red, green and blue, with alpha left out. The
        // limit of 0.003 is below one 8-bit step, 1/255 or about 0.0039, so a channel that is off
        // by one step fails.
        EXPECT_LT(glm::length(glm::vec4(swatches[i]->sampleImage->color.r - row.color.r, swatches[i]->sampleImage->color.g - row.color.g,
                                        swatches[i]->sampleImage->color.b - row.color.b, 0)), 0.003f) << row.name;
        // no series is current here: only the default colour is offered, at the top
        EXPECT_EQ(swatches[i]->gameObject().activeSelf(), row.isDefault) << row.name;
        if (row.isDefault) {
            // Compares addresses: the manager's active colour must be this very swatch, not merely
            // one of the same colour.
            EXPECT_EQ(manager->activeColor.get(), swatches[i]);
        }
    }
}

} // namespace
} // namespace ds::content
