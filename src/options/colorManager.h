#pragma once
// The door's paint colour: a pick repaints every shared paint material in the list, and with it
// every door model drawn with one of them. Nothing is announced. A series change to a series that
// offers no colour choice paints the door in the default swatch (the one below that says so).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace ds {

class DoorColor;
class Material;
class SeriesManager;
class TypeRegistry;

class colorManager : public Component {
public:
    Ref<DoorColor> activeColor; // the swatch last chosen
    std::shared_ptr<Material> basePaintMaterial;
    std::shared_ptr<Material> doorPaintMaterial;
    std::vector<std::shared_ptr<Material>> affectedMaterials; // the paint materials that take the colour
    Ref<SeriesManager> seriesManager; // unset: the colour stays whatever the series

    colorManager();

    void setColor(const Ref<DoorColor>& color); // none changes nothing

protected:
    void onStart() override; // the colour set in the scene shows its mark too

private:
    void keepOfferedColor();
};

void registerColorManager(TypeRegistry& registry);

} // namespace ds
