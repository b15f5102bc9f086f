/*
 * Checks the world bounds and the visibility of a MeshRenderer on objects placed in a scene. The
 * bounds test builds a parent and a child for each case, gives the child a box mesh and compares
 * the world box with worked-out numbers. The visibility test takes one renderer through its
 * states, one change at a time.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// The transform fields are local to their parent; center and size are the expected box in world
// space.
struct BoundsCase {
    const char* name;
    Vec3 parentPosition;
    Vec3 parentEuler;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    Vec3 center;
    Vec3 size;
};

// Sizes stay positive under a mirror: 0.9 * |-1| = 0.9. At 45 degrees width and depth both project
// onto each axis, (0.9 + 0.04) * 0.7071 = 0.665. Under the turned parent, local (0, 0, 1) becomes
// (1, 0, 0), and adding the parent's 2 gives x = 3.
TEST(MeshRenderer, WorldBoundsFollowTheWholeTransformChain) {
    // a door leaf 0.9 wide, 2.1 high, 0.04 deep
    const BoundsCase cases[] = {
        {"at rest", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.9f, 2.1f, 0.04f}},
        {"moved", {0, 0, 0}, {0, 0, 0}, {1, 1.05f, 3}, {0, 0, 0}, {1, 1, 1}, {1, 1.05f, 3}, {0.9f, 2.1f, 0.04f}},
        {"turned a quarter", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {0.04f, 2.1f, 0.9f}},
        {"mirrored and scaled", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-1, 0.5f, 2}, {0, 0, 0}, {0.9f, 1.05f, 0.08f}},
        {"under a turned parent", {2, 0, 0}, {0, 90, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, {0.04f, 2.1f, 0.9f}},
        {"turned 45 degrees", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0},
         {0.94f * 0.70710678f, 2.1f, 0.94f * 0.70710678f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = engine.scene().createObject("Parent");
        parent->transform().setLocalPosition(c.parentPosition);
        parent->transform().setLocalEulerAngles(c.parentEuler);
        GameObject* door = engine.scene().createObject("Door", &parent->transform());
        door->transform().setLocalPosition(c.position);
        door->transform().setLocalEulerAngles(c.euler);
        door->transform().setLocalScale(c.scale);
        auto* renderer = door->addComponent<MeshRenderer>();
        renderer->mesh = makeBoxMesh({0.9f, 2.1f, 0.04f});
        expectNear(renderer->worldBounds().center, c.center);
        expectNear(renderer->worldBounds().size(), c.size);
    }
}

TEST(MeshRenderer, VisibleOnlyActiveEnabledAndWithAMesh) {
    Engine engine;
    GameObject* go = engine.scene().createObject("Door");
    go->transform().setLocalPosition({1, 2, 3});
    auto* renderer = go->addComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->isVisible());
    // Without a mesh the bounds shrink to a point at the object's position.
    expectNear(renderer->worldBounds().center, {1, 2, 3});
    expectNear(renderer->worldBounds().size(), {0, 0, 0});
    renderer->mesh = makeQuadMesh({1, 1});
    EXPECT_TRUE(renderer->isVisible());
    renderer->setEnabled(false);
    EXPECT_FALSE(renderer->isVisible());
    // Enabled again, so that the inactive object is the sole reason for the next false.
    renderer->setEnabled(true);
    go->setActive(false);
    EXPECT_FALSE(renderer->isVisible());
}

} // namespace
} // namespace ds
