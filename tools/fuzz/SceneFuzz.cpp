// libFuzzer target: scene text in, a built scene and its dump (or a list of problems) out. It must
// never crash, leak or hang, whatever the bytes.
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RectTransform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

enum class FuzzMood { Calm, Busy };

// Every field kind a scene file can set, and operations for bindings.
class FuzzProbe : public ds::Component {
public:
    bool flag = false;
    int count = 0;
    unsigned size = 0;
    float weight = 0;
    std::string label;
    FuzzMood mood = FuzzMood::Calm;
    ds::Vec2 v2{0, 0};
    ds::Vec3 v3{0, 0, 0};
    ds::Color color;
    ds::Quat turn{1, 0, 0, 0};
    ds::Ref<ds::GameObject> object;
    ds::Ref<ds::Transform> anchor;
    ds::Ref<FuzzProbe> target;
    std::vector<std::string> names;
    std::vector<ds::Ref<ds::GameObject>> objects;
    std::vector<ds::Binding> onClick;
    void select(std::string s) { label = s; }
    void ping() { ++count; }
    void follow(ds::Ref<ds::GameObject> g) { object = g; }
};

bool setUp() {
    ds::setStderrLogging(false);
    ds::TypeRegistry& r = ds::TypeRegistry::global();
    // only what the loader treats specially; everything else comes through FuzzProbe
    r.add<ds::Transform>("Transform");
    r.add<ds::RectTransform>("RectTransform").base<ds::Transform>();
    r.add<FuzzProbe>("FuzzProbe")
        .field("flag", &FuzzProbe::flag)
        .field("count", &FuzzProbe::count)
        .field("size", &FuzzProbe::size)
        .field("weight", &FuzzProbe::weight)
        .field("label", &FuzzProbe::label)
        .field("mood", &FuzzProbe::mood)
        .field("v2", &FuzzProbe::v2)
        .field("v3", &FuzzProbe::v3)
        .field("color", &FuzzProbe::color)
        .field("turn", &FuzzProbe::turn)
        .field("object", &FuzzProbe::object)
        .field("anchor", &FuzzProbe::anchor)
        .field("target", &FuzzProbe::target)
        .field("names", &FuzzProbe::names)
        .field("objects", &FuzzProbe::objects)
        .field("onClick", &FuzzProbe::onClick)
        .operation("select", &FuzzProbe::select)
        .operation("ping", &FuzzProbe::ping)
        .operation("follow", &FuzzProbe::follow);
    ds::AssetLibrary::global().setRoot(DOORSIGHT_FUZZ_ASSETS);
    return true;
}

} // namespace

template <> struct ds::EnumNames<FuzzMood> {
    static std::vector<std::string> names() { return {"Calm", "Busy"}; }
};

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
