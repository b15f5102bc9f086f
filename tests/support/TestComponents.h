#pragma once
// Small components for the engine's own tests, one of each kind a test needs: a Recorder of
// lifecycle calls, a Target with operations to call, and a Probe with a field of every reflected
// kind. registerTestComponents adds them to a registry; fixtures call it, as the app's types are
// the only ones registered when a test starts.
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace ds::test {

enum class Mood { Calm, Busy };

class Swatch : public Asset {
public:
    static constexpr const char* kAssetType = "Swatch";
    const char* assetType() const override { return kAssetType; }
    std::string text;
};

// "label.create", "label.update", ... of every Recorder, in the order the engine called them.
inline std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    std::string label;

protected:
    void onCreate() override { g_calls.push_back(label + ".create"); }
    void onEnable() override { g_calls.push_back(label + ".enable"); }
    void onStart() override { g_calls.push_back(label + ".start"); }
    void onUpdate() override { g_calls.push_back(label + ".update"); }
    void onLateUpdate() override { g_calls.push_back(label + ".late"); }
    void onDisable() override { g_calls.push_back(label + ".disable"); }
    void onDestroy() override { g_calls.push_back(label + ".destroy"); }
};

class Target : public Component {
public:
    std::string last;
    int hits = 0;
    void select(std::string what) { last = what; ++hits; }
    void ping() { ++hits; }
    void setCount(int n) { hits = n; }
    void follow(Ref<GameObject> g) { last = g ? g->name() : "none"; }
};

class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    unsigned size = 0;
    float weight = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Color color;
    Quat turn{1, 0, 0, 0};
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<Target> target;
    std::shared_ptr<Swatch> swatch;
    std::vector<std::string> names;
    std::vector<Ref<GameObject>> objects;
    std::vector<float> widths;
    std::vector<Binding> onClick;

    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s * 2; } // a property whose setter shows it was called

private:
    float scale_ = 1;
};

void registerTestComponents(TypeRegistry& registry);

} // namespace ds::test

template <> struct ds::EnumNames<ds::test::Mood> {
    static std::vector<std::string> names() { return {"Calm", "Busy"}; }
};
