/*
 * Checks that a MeshCollider is hit as the bounding box of its mesh, turned and scaled with its
 * object. The first test runs a table of rays against one collider at a time, with the mesh taken
 * from the collider itself or from a MeshRenderer on the same object. The second goes through
 * Physics::raycast, which is given just the ray and has to find the collider in the running
 * engine's scene.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/math/ExpectNear.h"

#include <gtest/gtest.h>

#include <optional>

namespace ds {
namespace {

// A reference that cannot be built fails the test with the maker's error text, but the test goes
// on with the null mesh.
std::shared_ptr<Mesh> shape(const char* reference) {
    std::string error;
    auto mesh = makeBuiltinMesh(reference, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

struct HitCase {
    const char* name;
    // Null leaves the MeshRenderer out altogether, which differs from having a renderer without a
    // mesh.
    const char* rendererMesh; // on a MeshRenderer of the same object, or none
    const char* ownMesh;      // the collider's own mesh, or none
    Vec3 euler;
    Vec3 scale;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::optional<Vec3> point; // none: no hit
    // Compared when a hit is expected; rows without one leave it empty.
    Vec3 normal;
};

TEST(MeshCollider, RayHitsTheMeshBoundsWhereTheObjectStands) {
    const float inf = kInfiniteDistance;
    // Width, height and thickness, centred on the object: x reaches 0.45, y 1.05 and z 0.02 to
    // either side. A ray from z = -5 therefore meets the front after 4.98, which is why a limit of
    // 4.9 misses and 5 hits.
    const char* door = "box:0.9,2.1,0.04";
    // Half sizes explain the other rows too. Turned a quarter, the width lies along z and the hit
    // is at -0.45; scaled by 2 in x, the door reaches 0.9, so x = 0.8 hits. The own 4x4x4 mesh is
    // hit at x = 1.5, far outside the door. The plane has no thickness but is hit from both sides,
    // with the normal towards the ray.
    const HitCase cases[] = {
        {"front of the door", door, nullptr, {0, 0, 0}, {1, 1, 1}, {0, 1, -5}, {0, 0, 1}, inf, Vec3(0, 1, -0.02f), {0, 0, -1}},
        {"past the door's edge", door, nullptr, {0, 0, 0}, {1, 1, 1}, {0.5f, 1, -5}, {0, 0, 1}, inf, std::nullopt, {}},
        {"beyond the maximum distance", door, nullptr, {0, 0, 0}, {1, 1, 1}, {0, 1, -5}, {0, 0, 1}, 4.9f, std::nullopt, {}},
        {"within the maximum distance", door, nullptr, {0, 0, 0}, {1, 1, 1}, {0, 1, -5}, {0, 0, 1}, 5, Vec3(0, 1, -0.02f), {0, 0, -1}},
        {"pointing away", door, nullptr, {0, 0, 0}, {1, 1, 1}, {0, 1, -5}, {0, 0, -1}, inf, std::nullopt, {}},
        {"from inside", door, nullptr, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}, inf, std::nullopt, {}},
        {"turned a quarter: its edge", door, nullptr, {0, 90, 0}, {1, 1, 1}, {0, 1, -5}, {0, 0, 1}, inf, Vec3(0, 1, -0.45f), {0, 0, -1}},
        // turned 45 degrees the leaf runs from (-x, +z) to (+x, -z); its world box also covers (+x, +z)
        {"turned 45: outside the leaf, inside its world box", door, nullptr, {0, 45, 0}, {1, 1, 1}, {0.25f, 5, 0.25f},
         {0, -1, 0}, inf, std::nullopt, {}},
        {"turned 45: on the leaf", door, nullptr, {0, 45, 0}, {1, 1, 1}, {0.25f, 5, -0.25f}, {0, -1, 0}, inf,
         Vec3(0.25f, 1.05f, -0.25f), {0, 1, 0}},
        {"scaled object", door, nullptr, {0, 0, 0}, {2, 1, 1}, {0.8f, 1, -5}, {0, 0, 1}, inf, Vec3(0.8f, 1, -0.02f), {0, 0, -1}},
        {"own mesh wins over the renderer's", door, "box:4,4,4", {0, 0, 0}, {1, 1, 1}, {1.5f, 1, -5}, {0, 0, 1}, inf,
         Vec3(1.5f, 1, -2), {0, 0, -1}},
        {"own mesh without a renderer", nullptr, "box:1", {0, 0, 0}, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, inf, Vec3(-0.5f, 0, 0), {-1, 0, 0}},
        {"flat floor patch from above", nullptr, "plane:2,2", {0, 0, 0}, {1, 1, 1}, {0.5f, 3, 0.5f}, {0, -1, 0}, inf,
         Vec3(0.5f, 0, 0.5f), {0, 1, 0}},
        {"flat floor patch from below", nullptr, "plane:2,2", {0, 0, 0}, {1, 1, 1}, {0.5f, -3, 0.5f}, {0, 1, 0}, inf,
         Vec3(0.5f, 0, 0.5f), {0, -1, 0}},
        {"no mesh at all", nullptr, nullptr, {0, 0, 0}, {1, 1, 1}, {0, 0, -5}, {0, 0, 1}, inf, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the objects of earlier rows out of the scene.
        Engine engine;
        GameObject* go = engine.scene().createObject("Door");
        go->transform().setLocalEulerAngles(c.euler);
        go->transform().setLocalScale(c.scale);
        if (c.rendererMesh) go->addComponent<MeshRenderer>()->mesh = shape(c.rendererMesh);
        auto* collider = go->addComponent<MeshCollider>();
        // Left unset, the collider falls back to the renderer's mesh; with neither there is
        // nothing to hit.
        if (c.ownMesh) collider->mesh = shape(c.ownMesh);
        const auto hit = collider->raycast(Ray(c.origin, c.direction), c.maxDistance);
        // Has to stop the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        if (!hit) continue;
        expectNear(hit->point, *c.point);
        expectNear(hit->normal, c.normal);
        // The directions in the table have length 1, so the distance along the ray equals the
        // distance between origin and hit point.
        EXPECT_NEAR(hit->distance, glm::length(*c.point - c.origin), 1e-4f);
        EXPECT_EQ(hit->collider, collider);
    }
}

TEST(MeshCollider, SceneRayCastsFindItUnlessDisabledOrInactive) {
    Engine engine;
    GameObject* go = engine.scene().createObject("Door");
    go->transform().setPosition({0, 0, 3});
    go->addComponent<MeshRenderer>()->mesh = shape("box:0.9,2.1,0.04");
    auto* collider = go->addComponent<MeshCollider>();
    // At y = 1 the ray passes just under the top edge at 1.05.
    const Ray ray(Vec3(0, 1, 0), Vec3(0, 0, 1));
    auto hit = Physics::raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, collider);
    // The door's centre is at z = 3 and half its thickness is 0.02, so the front lies at 2.98.
    EXPECT_NEAR(hit->distance, 2.98f, 1e-4f);
    // The bounds are in world space: the centre follows the object, and the size equals the mesh's
    // as the object is neither turned nor scaled.
    expectNear(collider->bounds().center, {0, 0, 3});
    expectNear(collider->bounds().size(), {0.9f, 2.1f, 0.04f});

    collider->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(ray));
    // Enabled again first, so that the next miss is due to the inactive object alone.
    collider->setEnabled(true);
    go->setActive(false);
    EXPECT_FALSE(Physics::raycast(ray));
}

} // namespace
} // namespace ds
