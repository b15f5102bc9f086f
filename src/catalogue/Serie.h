#pragma once
// A door series: a scene object whose doors hang below it. Registers with the series registry
// when created and keeps its current door.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace ds {

class HardwareItem;
class Product;
class SeriesManager;
class TypeRegistry;

class Serie : public Component {
public:
    std::string seriesName; // activateSerie(name) matches this; the scene-object name when empty
    std::string description;
    Ref<SeriesManager> seriesManager;
    bool kleurKeuzeMogelijk = false; // a paint colour can be chosen
    bool afgelaktRAL9010 = false;    // finish-painted in RAL 9010
    bool grondlakRAL9010 = false;    // primed in RAL 9010
    std::string url;
    std::vector<Ref<Product>> products; // in name order after each activation of the series
    bool isSlidingDoorCompatible = false;
    bool isHingeDoorCompatible = false;
    bool showStileWidths = false;
    bool isPivotingDoorCompatible = false;
    Ref<HardwareItem> defaultBeslag;

    Product* getCurentProduct() const; // the chosen door, else the one shown once the series was current
    void addProduct(Product* product);  // appends and hangs the door below the series
    // Makes product the only active door and the current one (when it is one of ours), then
    // announces ProductChanged.
    void activateProduct(const Ref<Product>& product);
    void nextDoor();     // wraps around; nothing happens without doors
    void previousDoor();
    int getProductIndex(const Product* product) const; // 0 when absent
    void sortProducts(); // by scene-object name in the culture's order
    void reportNumberOfProducts();
    // Without a chosen door, the door that stands (the first active one) becomes current, so that
    // names, links and the share speak of the door the user sees. Announces nothing.
    void adoptShownProduct();

protected:
    void onCreate() override;

private:
    // runtime state
    Ref<Product> currentProduct;

    void stepDoor(int step);
};

void registerSerie(TypeRegistry& registry);

} // namespace ds
