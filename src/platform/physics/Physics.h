#pragma once
// Ray casts against every collider of the live scene.
#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ds {

class TypeRegistry;

using LayerMask = std::uint32_t; // bit n set: layer n takes part
inline constexpr LayerMask kEverythingMask = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultRaycastLayers = kEverythingMask & ~(1u << kIgnoreRaycastLayer);

inline bool layerInMask(int layer, LayerMask mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

struct Physics {
    // The nearest hit within maxDistance on the layers of layerMask, none when nothing is hit.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                             LayerMask layerMask = kDefaultRaycastLayers);
    // Every collider hit, nearest first (ties in scene order).
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                              LayerMask layerMask = kDefaultRaycastLayers);
};

void registerPhysicsTypes(TypeRegistry& r);

} // namespace ds
