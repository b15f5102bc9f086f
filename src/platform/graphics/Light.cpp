/*
 * Derives a light's direction and position from its object's transform and gathers the scene's
 * enabled lights into one list with a summed ambient colour.
 */
#include "platform/graphics/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

// Names stand in the order of the LightType values, so a new value needs its name at the same
// place.
template <> struct EnumNames<LightType> {
    static std::vector<std::string> names() { return {"Directional", "Point"}; }
};

Vec3 Light::direction() const { return transform().forward(); }

Vec3 Light::position() const { return transform().position(); }

// Not clamped: colour (1, 0.5, 0) at intensity 2 gives (2, 1, 0).
Color Light::radiance() const { return {color.r * intensity, color.g * intensity, color.b * intensity, color.a}; }

SceneLights collectLights(const Scene& scene) {
    SceneLights out;
    scene.forEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.components())
                if (const auto* light = dynamic_cast<const Light*>(c.get()); light && light->isActiveAndEnabled()) {
                    // The list holds plain pointers that own nothing, so use it only while these
                    // components exist.
                    out.lights.push_back(light);
                    // Ambient opacity is not summed and stays 1.
                    out.ambient.r += light->ambient.r;
                    out.ambient.g += light->ambient.g;
                    out.ambient.b += light->ambient.b;
                }
        },
        false);
    return out;
}

void registerLight(TypeRegistry& r) {
    r.add<Light>("Light")
        .field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("ambient", &Light::ambient);
}

} // namespace ds
