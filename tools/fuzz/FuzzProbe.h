#pragma once
// A component with a field of every kind scene data can set, and operations for bindings, for the
// targets that build scenes.
#include "platform/core/Component.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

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

template <> struct ds::EnumNames<FuzzMood> {
    static std::vector<std::string> names() { return {"Calm", "Busy"}; }
};

inline void registerFuzzProbe() {
    ds::TypeRegistry& r = ds::TypeRegistry::global();
    // only what the loader treats specially; everything else comes through FuzzProbe
    ds::registerTransform(r);
    ds::registerRectTransform(r);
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
}
