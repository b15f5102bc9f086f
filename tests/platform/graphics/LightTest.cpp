/*
 * Checks a light's direction and radiance, and how collectLights picks a scene's lights and sums
 * their ambient colours.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Light.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(Light, ShinesAlongItsObjectsForwardAxis) {
    Engine engine;
    GameObject* go = engine.scene().createObject("Sun");
    auto* sun = go->addComponent<Light>();
    go->transform().setLocalEulerAngles({90, 0, 0}); // pitched down
    EXPECT_NEAR(sun->direction().y, -1, 1e-5f);
    // Replaces the pitch rather than adding to it, so forward turns from +z to +x.
    go->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(sun->direction().x, 1, 1e-5f);
    sun->color = {1, 0.5f, 0, 0.8f};
    sun->intensity = 2;
    // Intensity scales red, green and blue (0.5 * 2 = 1) and leaves alpha at 0.8.
    EXPECT_EQ(sun->radiance(), (Color{2, 1, 0, 0.8f}));
}

TEST(Light, SceneLightingTakesEnabledLightsOnActiveObjects) {
    Engine engine;
    Scene& scene = engine.scene();
    EXPECT_TRUE(collectLights(scene).lights.empty());

    auto* sun = scene.createObject("Sun")->addComponent<Light>();
    sun->ambient = {0.2f, 0.2f, 0.25f, 1};
    auto* lamp = scene.createObject("Lamp")->addComponent<Light>();
    lamp->lightType = LightType::Point;
    lamp->ambient = {0.1f, 0, 0, 1};
    GameObject* hidden = scene.createObject("Hidden");
    hidden->addComponent<Light>()->ambient = {1, 1, 1, 1};
    hidden->setActive(false);
    auto* off = scene.createObject("Off")->addComponent<Light>();
    off->ambient = {1, 1, 1, 1};
    off->setEnabled(false);

    SceneLights lit = collectLights(scene);
    EXPECT_EQ(lit.lights, (std::vector<const Light*>{sun, lamp}));
    // Sun and lamp add up, 0.2 + 0.1 = 0.3; the hidden or the disabled light would push each
    // channel past 1.
    EXPECT_NEAR(lit.ambient.r, 0.3f, 1e-6f);
    EXPECT_NEAR(lit.ambient.g, 0.2f, 1e-6f);
    EXPECT_NEAR(lit.ambient.b, 0.25f, 1e-6f);
}

} // namespace
} // namespace ds
