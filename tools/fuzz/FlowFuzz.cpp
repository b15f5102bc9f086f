// libFuzzer target: the bytes are a flow file, loaded (header and every step checked) but not run.
// Loading must never crash, leak or hang, and a refused flow always says why.
#include "flow/FlowFile.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of its own for the flow file, in memory where there is such a folder; removed at exit.
struct FlowFolder {
    std::filesystem::path root;
    FlowFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ds-flow-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        ds::setStderrLogging(false);
    }
    ~FlowFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FlowFolder folder;
    const std::string file = (folder.root / "fuzz.yaml").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const ds::FlowFileLoad load = ds::loadFlowFile(file);
    if (!load.flow && load.error.empty()) __builtin_trap();
    return 0;
}
