#pragma once
// Small component and asset types for the scene tests, registered by the fixture, and a temporary
// assets/ folder that the asset library points at while a test runs.
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ds::scenetest {

enum class Mood { Calm, Busy };

class Swatch : public Asset {
public:
    static constexpr const char* kAssetType = "Swatch";
    const char* assetType() const override { return kAssetType; }
    std::string text;
};

inline std::vector<std::string> g_calls; // lifecycle calls of Recorders, "label.create", ...
inline int g_swatchLoads = 0;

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
    std::vector<Binding> onClick;
};

class Holder : public Component {
public:
    Ref<Target> target;
    Ref<GameObject> optional;
};

class Recorder : public Component {
public:
    std::string label;

protected:
    void onCreate() override { g_calls.push_back(label + ".create"); }
    void onEnable() override { g_calls.push_back(label + ".enable"); }
    void onStart() override { g_calls.push_back(label + ".start"); }
    void onDisable() override { g_calls.push_back(label + ".disable"); }
    void onDestroy() override { g_calls.push_back(label + ".destroy"); }
};

void registerSceneTestTypes(TypeRegistry& r);

// Points the asset library at a fresh temporary assets/ folder with a Swatch loader.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void write(const std::string& relative, const std::string& text);
    std::vector<std::string> takeCalls() { return std::exchange(g_calls, {}); }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
};

} // namespace ds::scenetest

template <> struct ds::EnumNames<ds::scenetest::Mood> {
    static std::vector<std::string> names() { return {"Calm", "Busy"}; }
};
