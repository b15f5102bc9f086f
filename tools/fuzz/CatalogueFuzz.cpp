// libFuzzer target: the catalogue tables. The bytes hold tables as sections that start with a line
// "=== NAME.csv"; a table the input leaves out is the built-in one, so the checks across tables run
// too. A catalogue with problems says them; one without is one the build can write and the app can
// load: names that stay inside the output folder, web addresses, numbers in their ranges, at least
// one series with a door, and scene files that are valid JSON.
#include "CatalogueScene.h"
#include "CatalogueTable.h"
#include "OutputFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace ds::content;

std::map<std::string, std::string> sections(std::string_view input) {
    std::map<std::string, std::string> out;
    std::string* table = nullptr;
    while (!input.empty()) {
        const size_t eol = input.find('\n');
        const std::string_view line = input.substr(0, eol);
        input = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
        if (line.starts_with("=== ")) table = &out[std::string(line.substr(4))];
        else if (table) *table += std::string(line) + "\n";
    }
    return out;
}

bool insideOutput(const std::string& reference) {
    static const OutputFolder output("/nonexistent-doorsight-output");
    return !output.pathInside(reference).empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (ds::setStderrLogging(false), true);
    (void)quiet;
    const std::map<std::string, std::string> given = sections(std::string_view(reinterpret_cast<const char*>(data), size));
    static std::map<std::string, std::string> builtIn; // read once: the fuzzer's time goes to the checks
    const auto reader = [&](const std::string& name, std::string& text) -> std::string {
        if (auto it = given.find(name); it != given.end()) {
            text = it->second;
            return {};
        }
        if (!builtIn.count(name)) {
            ds::Bytes bytes;
            if (ds::readAllBytes(std::string(DOORSIGHT_SOURCE_DIR "/assets/catalogue/") + name, bytes).empty())
                builtIn[name].assign(bytes.begin(), bytes.end());
            else
                return "no built-in " + name;
        }
        text = builtIn[name];
        return {};
    };
    std::vector<std::string> problems;
    const Catalogue cat = readCatalogue(reader, problems);
    for (const std::string& p : problems)
        if (p.empty()) __builtin_trap();
    if (!problems.empty()) return 0;

    if (cat.series.empty() || cat.doors.empty() || cat.initialSerie.empty()) __builtin_trap();
    for (const SeriesRow& s : cat.series)
        if (nameProblem(s.name) || !isWebAddress(s.url)) __builtin_trap();
    for (const DoorRow& d : cat.doors) {
        if (nameProblem(d.name) || (!d.url.empty() && !isWebAddress(d.url))) __builtin_trap();
        if (d.rodWidth < 0 || d.rodWidth > kMaxRodWidth || d.price < 0 || d.price > kMaxPrice) __builtin_trap();
        if (!insideOutput(doorMesh(d.leaf)) || !insideOutput(doorThumbnail(d.leaf))) __builtin_trap();
    }
    for (const HardwareRow& h : cat.hardware) {
        if (nameProblem(h.name) || !(h.guiSize >= kMinGuiSize && h.guiSize <= kMaxGuiSize)) __builtin_trap();
        if (!insideOutput(hardwareThumbnail(h)) || !insideOutput(hardwareMesh(h.shape))) __builtin_trap();
    }
    for (const SlidingSystemRow& s : cat.slidingSystems)
        if (!insideOutput(slidingThumbnail(s)) || !insideOutput(railMesh(s.rail))) __builtin_trap();
    // throws on text the JSON cannot hold, which would abort the build
    catalogueTemplate(cat).dump();
    swatchesTemplate(cat).dump();
    slidingSystemsTemplate(cat).dump();
    return 0;
}
