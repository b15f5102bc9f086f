#pragma once
// The size the customer orders for each door: the catalogue's size until a width or a height is
// chosen for it; a choice stays with its door while the scene lives, so going to another door and
// back finds it again. Views read currentSize() when they show it; nothing is announced.
#include "catalogue/DoorSize.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <map>
#include <optional>
#include <string>

namespace ds {

class Label;
class Product;
class SeriesManager;
class TypeRegistry;

class DoorSizeChoice : public Component {
public:
    Ref<SeriesManager> seriesManager;
    Ref<Label> sizeLabel; // optional: shows the current door's size, "83 × 211,5 cm"

    // Step through the common widths or heights, wrapping around at both ends. Nothing happens
    // without a current door.
    void nextWidth();
    void previousWidth();
    void nextHeight();
    void previousHeight();
    void resetSize(); // the catalogue's size again
    // Of the current door: a common size, or the catalogue's (which clears the choice); any other
    // size is refused (logged) and the door keeps its own.
    void setSize(const DoorSize& size);

    // Of the current door: the chosen size, else its catalogue size; DoorSize{} without a door.
    DoorSize currentSize() const;
    DoorSize sizeOf(const Product& door) const;

    static DoorSizeChoice* getInstance(); // the first one in the loaded scene, none without

protected:
    void onLateUpdate() override; // the label follows the current door

private:
    Product* currentDoor() const;
    void step(bool width, int by);

    // runtime state
    std::map<const Product*, DoorSize> chosen_;
    bool labelMade_ = false;
    std::optional<DoorSize> labelSize_; // the size labelText_ was made for; none: no current door
    std::string labelText_;
};

// The door's ordered size: as chosen where there is a size choice, else the catalogue's.
DoorSize orderedSize(const DoorSizeChoice* sizes, const Product& door);

void registerDoorSizeChoice(TypeRegistry& registry);

} // namespace ds
