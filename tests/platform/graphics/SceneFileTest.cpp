/*
 * Builds scenes from JSON text with buildScene and checks that the objects end up with working
 * components and assets. The door test hands the built scene to an engine, then looks at asset
 * sharing, lighting, a raycast and an animation in turn. The second test feeds in a scene whose
 * assets cannot be loaded and reads the list of problems.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// A door as scene files describe it, with the shipped assets.
constexpr const char* kDoorScene = R"json({
  "scene": "Door",
  "objects": [
    { "name": "Sun", "transform": { "rotation": [50, 30, 0] },
      "components": [ { "type": "Light", "lightType": "Directional", "color": "#FFF4E0", "intensity": 1.2,
                        "ambient": [0.3, 0.3, 0.32] } ] },
    { "name": "Leaf", "transform": { "position": [0, 0, 2] },
      "components": [
        { "type": "MeshRenderer", "mesh": "box:0.9,2.1,0.04", "materials": ["materials/doorPaint.json", "materials/basePaint.json"] },
        { "type": "MeshCollider" },
        { "type": "Animator", "controller": "animations/door.json" } ] },
    { "name": "Other leaf",
      "components": [ { "type": "MeshRenderer", "mesh": "box:0.9,2.1,0.04", "materials": ["materials/doorPaint.json"] } ] },
    { "name": "Handle",
      "components": [ { "type": "MeshRenderer", "mesh": "meshes/handle.obj", "materials": ["materials/chrome.json"] } ] }
  ] })json";

TEST(SceneFile, DoorObjectsGetSharedMeshesMaterialsAndTheirController) {
    Engine engine;
    SceneBuildResult built = buildScene(kDoorScene, "door.json");
    ASSERT_TRUE(built.ok()) << (built.problems.empty() ? "" : built.problems[0].text());
    // Taken before the move, after which built.scene no longer holds the scene; the engine owns it
    // from then on.
    Scene* scene = built.scene.get();
    engine.setScene(std::move(built.scene));

    auto* leaf = scene->findObject("Leaf")->getComponent<MeshRenderer>();
    auto* other = scene->findObject("Other leaf")->getComponent<MeshRenderer>();
    ASSERT_TRUE(leaf->mesh);
    EXPECT_EQ(leaf->mesh, other->mesh) << "one mesh per reference";
    ASSERT_EQ(leaf->materials.size(), 2u);
    EXPECT_EQ(leaf->materials[0], other->materials[0]) << "one material per file";
    // Edits the material through one renderer and reads it through the other; equal copies would
    // fail here.
    leaf->materials[0]->color = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(other->material(0)->color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_GT(scene->findObject("Handle")->getComponent<MeshRenderer>()->mesh->triangleCount(), 0u);

    const Light* sun = scene->findObject("Sun")->getComponent<Light>();
    EXPECT_EQ(collectLights(*scene).lights, (std::vector<const Light*>{sun}));
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);

    // The leaf stands at z = 2 and reaches 1.05 above its centre, so a ray at height 1 along +z
    // meets its front at z = 1.98. The other leaf and the handle have no collider. The
    // MeshCollider entry names no mesh, yet the ray must hit it.
    auto hit = Physics::raycast(Ray(Vec3(0, 1, 0), Vec3(0, 0, 1)));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, scene->findObject("Leaf")->getComponent<MeshCollider>());

    auto* animator = scene->findObject("Leaf")->getComponent<Animator>();
    ASSERT_TRUE(animator->controller);
    animator->play("Floating");
    engine.run(3);
    // The leaf starts at y = 0, so the height must come from the animation.
    EXPECT_GT(animator->transform().localPosition().y, 0.1f);
}

TEST(SceneFile, UnloadableAssetsAreSceneProblems) {
    Engine engine;
    // One object with three faults: a negative size, a missing material and a missing controller.
    // Building goes on after the first, and the problems come in the order of the text.
    SceneBuildResult built = buildScene(R"json({ "objects": [ { "name": "Leaf", "components": [
        { "type": "MeshRenderer", "mesh": "box:0.9,-2.1,0.04", "materials": ["materials/none.json"] },
        { "type": "Animator", "controller": "animations/none.json" } ] } ] })json",
                                        "bad.json");
    ASSERT_FALSE(built.ok());
    std::vector<std::string> problems;
    for (const auto& p : built.problems) problems.push_back(p.text());
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    // Searches inside the text, which leaves room for words around the asset's own message.
    EXPECT_NE(problems[0].find("MESH: 'box:0.9,-2.1,0.04' needs 1 or 3 positive sizes"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("MATERIAL: cannot open 'materials/none.json'"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("ANIMATOR: cannot open 'animations/none.json'"), std::string::npos) << problems[2];
}

} // namespace
} // namespace ds
