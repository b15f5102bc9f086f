// The catalogue build reads its six tables before anything else; a table it cannot use must be
// refused at once, however large: a million hardware rows were once read, checked and turned into
// scene data for minutes.
#include "CatalogueTable.h"

#include "platform/core/FileSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace ds::content {
namespace {

namespace fs = std::filesystem;

// The built-in tables in a folder of their own, hardware.csv filled up to `rows` rows when rows > 0.
struct Tables {
    fs::path folder;
    explicit Tables(long rows) {
        std::string pattern = (fs::temp_directory_path() / "doorsight-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : "";
        for (const auto& e : fs::directory_iterator(fs::path(DOORSIGHT_SOURCE_DIR) / "assets/catalogue"))
            if (e.path().extension() == ".csv") fs::copy_file(e.path(), folder / e.path().filename());
        if (rows <= 0) return;
        std::vector<std::string> problems;
        const long builtIn = long(readCatalogue(folder, problems).hardware.size());
        std::ofstream out(folder / "hardware.csv", std::ios::app);
        for (long i = builtIn; i < rows; ++i) out << "Item" << i << ",lever,chroom,,,,,,,4900,\n";
    }
    ~Tables() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// rows 0: the built-in catalogue; 1000: the most a table holds; 1,000,000: refused by its size
void BM_ReadCatalogue(benchmark::State& state) {
    const Tables tables(state.range(0));
    size_t problems = 0;
    for (auto _ : state) {
        std::vector<std::string> found;
        benchmark::DoNotOptimize(readCatalogue(tables.folder, found));
        problems = found.size();
    }
    state.counters["problems"] = double(problems);
}
BENCHMARK(BM_ReadCatalogue)->Arg(0)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ds::content
