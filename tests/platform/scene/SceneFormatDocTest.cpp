/*
 * Cuts the first fenced JSON block out of the scene format document, builds it with the scene
 * loader and checks the result, so an example the loader would refuse fails the test.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ds {
namespace {

// The documented example must stay a scene the app loads.
TEST(SceneFormatDoc, TheCompleteExampleLoads) {
    std::ifstream in(std::string(DOORSIGHT_TEST_DIR) + "/../docs/scene-format.md");
    ASSERT_TRUE(in);
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string text = doc.str();
    const size_t start = text.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its newline is 8 characters, so the JSON begins at start + 8. The
    // newline before the closing fence stays out.
    const size_t end = text.find("\n```", start + 8);
    ASSERT_NE(end, std::string::npos);

    Engine engine;
    SceneBuildResult r = buildScene(std::string_view(text).substr(start + 8, end - start - 8), "scene-format.md");
    std::string problems;
    for (const auto& p : r.problems) problems += p.text() + "\n";
    ASSERT_TRUE(r.ok()) << problems;
    EXPECT_EQ(r.scene->name(), "Example");
    EXPECT_EQ(r.scene->templates().size(), 1u);
    engine.setScene(std::move(r.scene));
    EXPECT_TRUE(engine.scene().findObject("Handle"));
}

} // namespace
} // namespace ds
