#pragma once
// The test components and a Holder with a required reference, registered by the fixture, and a
// temporary assets/ folder that the asset library points at while a scene test runs.
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ds::scenetest {

using test::Mood;
using test::Probe;
using test::Recorder;
using test::Swatch;
using test::Target;
using test::g_calls;

inline int g_swatchLoads = 0;

class Holder : public Component {
public:
    Ref<Target> target;
    Ref<GameObject> optional;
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
