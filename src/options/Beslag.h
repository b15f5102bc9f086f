#pragma once
// One hardware item: the item's scene object with its mesh and materials. When created it lays
// out its mirrored twin and reports itself to the hardware registry.
#include "catalogue/HardwareItem.h"
#include "options/BeslagMateriaal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ds {

class BeslagItemChoice;
class BeslagManager;
class Sprite;
class Transform;
class TypeRegistry;

class Beslag : public HardwareItem {
public:
    std::string beslagName; // the scene-object name with spaces for underscores when empty
    Ref<BeslagManager> beslagManager; // without it the item is never registered
    bool reported = false;            // set once the item has registered itself
    // In the scene data the template of the mirrored twin; after creation the twin itself.
    Ref<GameObject> beslagitemMirrored;
    Ref<Transform> beslagitemMirrorTransform; // the mirror parent the twin is first laid out under
    std::shared_ptr<Sprite> thumbnail;
    float guiSize = 1.0f; // scale of the item's preview in its choice tile
    BeslagMateriaal materiaalAfwerking = BeslagMateriaal::matChroom;
    Ref<BeslagItemChoice> beslagItemChoice; // the item's tile, set by the tile builder
    std::string description;                // rich text
    std::int32_t price = 0;                 // cents
    bool isSlidingDoorCompatible = false;
    bool isRotatingDoorCompatible = true; // hinged and pivoting doors alike
    bool isVesperCompatible = false;
    bool isVesper2Compatible = false; // made for the Vesper 2 series, fits that series only
    bool isGreep = false;

    static std::string removeUnderscores(std::string_view text);
    std::string friendlyName() const; // the display name made from the scene-object name

protected:
    void onCreate() override;

private:
    void makeMirroredTwin();
};

void registerBeslag(TypeRegistry& registry);

} // namespace ds
