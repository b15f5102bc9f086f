#pragma once
// A light of the 3D scene. Directional lights shine along their object's forward axis; point
// lights shine from their object's position and fade out at their range.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <vector>

namespace ds {

class Scene;
class TypeRegistry;

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType lightType = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;       // multiplies color
    float range = 10;          // point lights: distance in metres at which the light is gone
    Color ambient{0, 0, 0, 1}; // added to every surface, whatever its direction

    Vec3 direction() const; // the way the light travels (world forward axis of the object)
    Vec3 position() const;  // world position
    Color radiance() const; // color times intensity, opacity kept
};

struct SceneLights {
    std::vector<const Light*> lights; // enabled lights on active objects, in scene order
    Color ambient{0, 0, 0, 1};        // the sum of their ambient parts
};

// The lights that shine in the scene now. Empty when it has none: the renderer then uses its own.
SceneLights collectLights(const Scene& scene);

void registerLight(TypeRegistry& r);

} // namespace ds
