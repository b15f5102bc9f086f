// libFuzzer target: the bytes are a template file, placed twice by a scene (the second placement
// comes from the parsed copy). Building must never crash, leak or hang, and a refused template
// always says why.
#include "FuzzProbe.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of assets of its own, with the fuzzed template in it; removed when the run ends.
struct FuzzAssets {
    std::filesystem::path root;
    FuzzAssets() {
        // in memory where there is such a folder: the file is written once per input
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ds-template-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        std::filesystem::create_directories(root / "templates");
        ds::setStderrLogging(false);
        registerFuzzProbe();
        ds::AssetLibrary::global().setRoot(root);
    }
    ~FuzzAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzAssets assets;
    std::ofstream(assets.root / "templates/Fuzzed.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ds::Engine engine;
    const ds::SceneBuildResult result = ds::buildScene(
        R"({"objects": [{"template": "Fuzzed"}, {"name": "Twice", "children": [{"template": "Fuzzed"}]}]})",
        "placing.json");
    if (!result.ok() && result.problems.empty()) __builtin_trap();
    return 0;
}
