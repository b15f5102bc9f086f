#pragma once
// One door tile of the door list. The tile builder sets its door and registry; tapping it makes
// the door current and opens the information panel.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class Label;
class Product;
class SeriesManager;
class TypeRegistry;

class DoorItemChoice : public Component {
public:
    Ref<SeriesManager> seriesManager;
    Ref<Transform> exampleRendererParent;
    Ref<Product> door;
    Ref<GameObject> LSARCamera;
    Ref<GameObject> LSARMenu;
    Ref<GameObject> productKeuze;
    Ref<GameObject> kiesDeur;
    Ref<Label> productInfoLabel; // the rod-width line

    void activate(); // the tile's door becomes current, then the information panel shows it

protected:
    // The rod-width line is fixed here, once: a tile made active before its door was set keeps
    // an empty line.
    void onCreate() override;
};

// "Roeden 40 mm" for a positive rod width, empty otherwise.
std::string rodWidthLine(int rodWidth);

void registerDoorItemChoice(TypeRegistry& registry);

} // namespace ds
