#pragma once
// The door's paint colour: a pick repaints every shared paint material in the list, and with it
// every door model drawn with one of them. Nothing is announced.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace ds {

class DoorColor;
class Material;
class TypeRegistry;

class colorManager : public Component {
public:
    Ref<DoorColor> activeColor; // the swatch last chosen
    std::shared_ptr<Material> basePaintMaterial;
    std::shared_ptr<Material> doorPaintMaterial;
    std::vector<std::shared_ptr<Material>> affectedMaterials; // the paint materials that take the colour

    void setColor(const Ref<DoorColor>& color); // none changes nothing
};

void registerColorManager(TypeRegistry& registry);

} // namespace ds
