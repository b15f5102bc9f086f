// libFuzzer target: scene text in, a built scene and its dump (or a list of problems) out. It must
// never crash, leak or hang, whatever the bytes.
#include "FuzzProbe.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool setUp() {
    ds::setStderrLogging(false);
    registerFuzzProbe();
    ds::AssetLibrary::global().setRoot(DOORSIGHT_FUZZ_ASSETS);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    ds::Engine engine;
    ds::SceneBuildResult result =
        ds::buildScene(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (result.ok()) {
        const std::string dump = ds::dumpScene(*result.scene);
        if (dump.empty()) __builtin_trap();
    } else if (result.problems.empty()) {
        __builtin_trap(); // a refused scene always says why
    }
    return 0;
}
