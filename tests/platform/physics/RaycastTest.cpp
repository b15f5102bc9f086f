/*
 * Checks ray casts against box, sphere and plane colliders, one collider at a time through its own
 * raycast and across the scene through Physics. The fixture places named objects in its engine's
 * scene, and the Physics calls find them there without being given the engine. Most scene-wide
 * checks compare the names of the hits in order, so they cover both which colliders are hit and
 * how the hits are sorted. Shapes keep their default sizes unless a test scales them: the box is 1
 * wide and the sphere has radius 0.5.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

class Raycast : public ::testing::Test {
protected:
    // Position and layer are set before the collider is added. The returned pointer refers to a
    // component of the scene's object, so tests can change it afterwards and must not delete it.
    template <class C> C* make(const std::string& name, Vec3 position, int layer = 0) {
        GameObject* go = engine.scene().createObject(name);
        go->transform().setPosition(position);
        go->setLayer(layer);
        return go->addComponent<C>();
    }
    // Keeps the order of the hits, so comparing the result also checks the sorting.
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->name());
        return out;
    }
    Engine engine;
    const Ray alongZ{Vec3(0, 0, 0), Vec3(0, 0, 1)};
};

TEST_F(Raycast, HitsComeNearestFirstWithPointDistanceAndNormal) {
    // The farthest object is created first, so hits returned in order of creation would fail the
    // test.
    auto* plane = make<PlaneCollider>("plane", {0, 0, 15});
    plane->transform().setEulerAngles({90, 0, 0}); // its face looks along -z, towards the ray
    make<BoxCollider>("box", {0, 0, 5});
    make<SphereCollider>("sphere", {0, 0, 10});

    const auto hits = Physics::raycastAll(alongZ);
    // Also guards the loop below: more than three hits would read past the end of expected.
    ASSERT_EQ(names(hits), (std::vector<std::string>{"box", "sphere", "plane"}));
    // The box at 5 and the sphere at 10 are met half a unit before their centres, the flat plane
    // at its own position.
    const float expected[] = {4.5f, 9.5f, 15.0f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-4f) << hits[i].collider->name();
        // The ray starts at the origin and runs along +z with length 1, so z and distance are the
        // same number.
        EXPECT_NEAR(hits[i].point.z, expected[i], 1e-4f);
        EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-4f) << "normals face the ray";
        EXPECT_EQ(hits[i].transform(), &hits[i].collider->transform());
    }
    auto nearest = Physics::raycast(alongZ);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->collider->name(), "box");
}

TEST_F(Raycast, LayerMaskSelectsLayersAndTheDefaultSkipsIgnoreRaycast) {
    make<BoxCollider>("ignored", {0, 0, 3}, kIgnoreRaycastLayer);
    make<BoxCollider>("layer5", {0, 0, 6}, 5);
    make<BoxCollider>("default", {0, 0, 9}, 0);
    struct Case { LayerMask mask; std::vector<std::string> hit; };
    // Bit n of the mask stands for layer n, so 1u << 5 selects layer 5 alone and 0 selects
    // nothing. The default mask leaves out the bit of kIgnoreRaycastLayer; the object there is
    // still hit when a mask names it.
    const std::vector<Case> cases = {
        {kDefaultRaycastLayers, {"layer5", "default"}},
        {kEverythingMask, {"ignored", "layer5", "default"}},
        {1u << 5, {"layer5"}},
        {1u << kIgnoreRaycastLayer, {"ignored"}},
        {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(Physics::raycastAll(alongZ, kInfiniteDistance, c.mask)), c.hit) << c.mask;
}

TEST_F(Raycast, InactiveObjectsAndDisabledCollidersAreNeverHit) {
    auto* inactive = make<BoxCollider>("inactive", {0, 0, 3});
    inactive->gameObject().setActive(false);
    auto* disabled = make<SphereCollider>("disabled", {0, 0, 6});
    disabled->setEnabled(false);
    GameObject* parent = engine.scene().createObject("parent");
    auto* child = make<BoxCollider>("child", {0, 0, 9});
    child->transform().setParent(&parent->transform());
    // The child was not switched off itself: an inactive parent is enough to hide it.
    parent->setActive(false);
    make<BoxCollider>("visible", {0, 0, 12});

    // The mask covers all layers, so a missing name cannot be the work of the layer filter.
    EXPECT_EQ(names(Physics::raycastAll(alongZ, kInfiniteDistance, kEverythingMask)), (std::vector<std::string>{"visible"}));
    EXPECT_FALSE(disabled->raycast(alongZ)) << "a disabled collider alone is not hit either";
    disabled->setEnabled(true);
    // The same ray hits once the collider is enabled, which shows that the miss above came from
    // the disabling and not from the aim.
    EXPECT_TRUE(disabled->raycast(alongZ));
}

TEST_F(Raycast, MissesOfRaysThatRunParallelPointAwayOrStartInside) {
    auto* floor = make<PlaneCollider>("floor", {0, 0, 0});
    auto* box = make<BoxCollider>("box", {0, 5, 0});
    auto* ball = make<SphereCollider>("ball", {0, -5, 0});
    struct Case { const char* what; Collider* target; Ray ray; bool hit; };
    // The floor is hit from either side but has an edge, which x = 6 lies beyond. A ray that
    // starts inside the box reports no hit on its way out. The ray beside the ball runs at y =
    // -4.4, 0.6 from the centre and so outside the radius of 0.5.
    const std::vector<Case> cases = {
        {"down onto the floor", floor, Ray({1, 3, 2}, {0, -1, 0}), true},
        {"up onto the floor from below", floor, Ray({1, -3, 2}, {0, 1, 0}), true},
        {"parallel to the floor, above it", floor, Ray({0, 1, 0}, {1, 0, 0}), false},
        {"parallel to the floor, in its plane", floor, Ray({0, 0, 0}, {0, 0, 1}), false},
        {"away from the floor", floor, Ray({0, 3, 0}, {0, 1, 0}), false},
        {"past the floor's edge", floor, Ray({6, 3, 0}, {0, -1, 0}), false},
        {"into the box", box, Ray({0, 5, -4}, {0, 0, 1}), true},
        {"away from the box", box, Ray({0, 5, -4}, {0, 0, -1}), false},
        {"out of the box from inside", box, Ray({0, 5, 0}, {0, 0, 1}), false},
        {"into the ball", ball, Ray({3, -5, 0}, {-1, 0, 0}), true},
        {"away from the ball", ball, Ray({3, -5, 0}, {1, 0, 0}), false},
        {"beside the ball", ball, Ray({3, -4.4f, 0}, {-1, 0, 0}), false},
    };
    // Each ray is cast at its own target, so the other two shapes cannot affect the answer.
    for (const auto& c : cases) EXPECT_EQ(c.target->raycast(c.ray).has_value(), c.hit) << c.what;
}

TEST_F(Raycast, OneColliderWithAMaximumDistance) {
    auto* box = make<BoxCollider>("box", {0, 0, 5});
    struct Case { float maxDistance; bool hit; };
    // The front of the box is at 5 - 0.5 = 4.5. The limit is inclusive, so 4.5 still hits and 4.49
    // does not; zero and negative limits give no hit.
    const std::vector<Case> cases = {{kInfiniteDistance, true}, {4.5f, true}, {4.49f, false}, {0, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(box->raycast(alongZ, c.maxDistance).has_value(), c.hit) << c.maxDistance;
    EXPECT_FALSE(Physics::raycast(alongZ, 4.0f)) << "the scene-wide cast honours the distance too";
}

TEST_F(Raycast, ShapesFollowTheirObjectsPoseAndScale) {
    // a 1x1x1 box stretched to 4 along its x, then turned so its x lies along world z
    auto* box = make<BoxCollider>("box", {0, 0, 10});
    box->transform().setLocalScale({4, 1, 1});
    box->transform().setEulerAngles({0, 90, 0});
    auto hit = box->raycast(alongZ);
    ASSERT_TRUE(hit);
    // Scaling makes the box reach 2 from its centre along its own x, and the turn lays that axis
    // along z: 10 - 2 = 8. Without the scale it would be 9.5.
    EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(box->bounds().size().z, 4.0f, 1e-4f);

    auto* ball = make<SphereCollider>("ball", {0, 0, 0});
    // The centre is an offset in the object's own space, so the z scale of 2 puts it at z = 2 in
    // the world.
    ball->center = {0, 0, 1};
    ball->transform().setPosition({20, 0, 0});
    ball->transform().setLocalScale({1, 3, 2});
    // 0.5 times the largest scale, 3, gives 1.5; the ball stays round although the scale is
    // uneven.
    EXPECT_NEAR(ball->worldRadius(), 1.5f, 1e-5f) << "the largest scale axis sets the radius";
    auto ballHit = ball->raycast(Ray({20, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(ballHit);
    // From z = -10 to the centre at z = 2 is 12, less the radius of 1.5 gives 10.5.
    EXPECT_NEAR(ballHit->distance, 10.0f + 2.0f - 1.5f, 1e-4f);
}

} // namespace
} // namespace ds
