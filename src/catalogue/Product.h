#pragma once
// A door model: the 3D door's scene object, registered with its series when created.
#include "catalogue/DoorSize.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace ds {

class DoorItemChoice;
class Serie;
class Sprite;
class TypeRegistry;

class Product : public Component {
public:
    Ref<Serie> series;
    bool isSlidingDoorCompatible = false;
    bool isPivotingDoorCompatible = false;
    Ref<DoorItemChoice> doorItemChoice; // the door's tile in the current list, set by the tile builder
    std::string description;
    int price = 0;
    std::shared_ptr<Sprite> thumbnail;
    std::string url = "http://";
    bool isVesper2 = false;
    int rodWidth = 0; // millimetres; 0 or less: no rods
    int verticalStileWidth = 0;
    int horizontalStileWidth = 0;
    int width = 930;   // mm: the leaf's size in the catalogue
    int height = 2115; // mm

    DoorSize size() const { return {width, height}; }

    std::string friendlyName() const; // the display name made from the scene-object name
    void productColorUpdated() {}     // subscribed to ProductChanged while enabled; has no effect

    Product();

protected:
    void onCreate() override;

private:
    // runtime state: the display name of the object name it was made from (the rules are costly
    // next to a copy, and every list build asks)
    mutable std::string friendlyNameOf_;
    mutable std::string friendlyName_;
    mutable bool hasFriendlyName_ = false;
};

void registerProduct(TypeRegistry& registry);

} // namespace ds
