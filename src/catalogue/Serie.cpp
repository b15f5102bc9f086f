/*
 * Keeps the doors of one series, which of them is current, and which one is visible. Doors add
 * themselves through addProduct when they are created, and the series adds itself to its manager
 * in the same way. Choosing or stepping goes through activateProduct, which switches the doors and
 * then announces the change. When the manager activates the series it calls adoptShownProduct and
 * then sortProducts, and builds its tiles from the sorted list.
 */
#include "catalogue/Serie.h"

#include "catalogue/EventManager.h"
#include "catalogue/HardwareItem.h"
#include "catalogue/Product.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/WrapAround.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Culture.h"

#include <algorithm>

namespace ds {

// Null until a door has been chosen or adopted.
Product* Serie::getCurentProduct() const { return currentProduct.get(); }

void Serie::addProduct(Product* product) {
    if (!product) return;
    products.push_back(product);
    product->transform().setParent(&transform(), true);
}

void Serie::activateProduct(const Ref<Product>& product) {
    // a copy: a door shown for the first time registers itself, appending to products
    const std::vector<Ref<Product>> doors = products;
    // A product that is none or not in the list switches every listed door off and leaves
    // currentProduct as it was.
    for (const Ref<Product>& door : doors) {
        if (!door) continue;
        const bool chosen = door == product.get();
        door->gameObject().setActive(chosen);
        if (chosen) currentProduct = door;
    }
    // Announced after the loop, so listeners that ask for the current door get the new one.
    EventManager::trigger("ProductChanged");
}

void Serie::nextDoor() { stepDoor(1); }
void Serie::previousDoor() { stepDoor(-1); }

void Serie::stepDoor(int step) {
    // With three doors and the last one current (index 2), a step of 1 leads to index 0, and a
    // step of -1 from index 0 leads to 2.
    const Ref<Product>* next = wrapAround(products, getProductIndex(currentProduct.get()), step);
    if (!next) return;
    // next points into products, which may grow and move its elements while the doors are
    // switched, so the door is copied out first.
    const Ref<Product> door = *next;
    currentProduct = door;
    activateProduct(door);
}

int Serie::getProductIndex(const Product* product) const { return positionIn(products, product); }

void Serie::sortProducts() {
    const Culture& culture = Culture::current();
    // each name's collation key once, not a collation per comparison; doors destroyed meanwhile
    // read as none and go last
    std::vector<std::pair<const std::string*, Ref<Product>>> keyed;
    keyed.reserve(products.size());
    // std::move is just a cast here: the door is moved inside emplace_back, after the key has been
    // read through p. The stored pointers refer to keys the culture returned by reference, so
    // those must stay in place until the sort is done.
    for (Ref<Product>& p : products) keyed.emplace_back(p ? &culture.sortKey(p->gameObject().name()) : nullptr, std::move(p));
    // Doors with a key come before those without, and two without count as equal, which keeps this
    // a valid ordering for the sort. Keys b, none, a end up as a, b, none.
    auto before = [](const auto& a, const auto& b) {
        if (!a.first || !b.first) return a.first && !b.first;
        return *a.first < *b.first;
    };
    // every series switch sorts again, mostly a list sorted before
    if (!std::is_sorted(keyed.begin(), keyed.end(), before)) std::stable_sort(keyed.begin(), keyed.end(), before);
    // Puts the doors back into the slots they were moved out of; until this loop ends products
    // holds moved-from references.
    for (size_t i = 0; i < keyed.size(); ++i) products[i] = std::move(keyed[i].second);
}

void Serie::adoptShownProduct() {
    if (currentProduct) return;
    // Takes the first active door in the list's present order, so the result depends on whether
    // the list has been sorted yet.
    for (const Ref<Product>& door : products)
        if (door && door->gameObject().activeSelf()) {
            currentProduct = door;
            return;
        }
}

void Serie::reportNumberOfProducts() { logInfo(std::to_string(products.size())); }

void Serie::onCreate() {
    // Done before the manager check, so a series without a manager gets its name as well.
    if (seriesName.empty()) seriesName = gameObject().name();
    if (!seriesManager) {
        logError("There is a serie with no seriesManager defined!", &gameObject());
        return;
    }
    seriesManager->addSerie(this);
}

void registerSerie(TypeRegistry& r) {
    r.add<Serie>("Serie")
        .field("seriesName", &Serie::seriesName)
        .field("description", &Serie::description)
        .field("seriesManager", &Serie::seriesManager)
        .field("kleurKeuzeMogelijk", &Serie::kleurKeuzeMogelijk)
        .field("afgelaktRAL9010", &Serie::afgelaktRAL9010)
        .field("grondlakRAL9010", &Serie::grondlakRAL9010)
        .field("url", &Serie::url)
        .field("products", &Serie::products)
        .field("isSlidingDoorCompatible", &Serie::isSlidingDoorCompatible)
        .field("isHingeDoorCompatible", &Serie::isHingeDoorCompatible)
        .field("showStileWidths", &Serie::showStileWidths)
        .field("isPivotingDoorCompatible", &Serie::isPivotingDoorCompatible)
        .field("defaultBeslag", &Serie::defaultBeslag)
        .operation("activateProduct", &Serie::activateProduct)
        .operation("nextDoor", &Serie::nextDoor)
        .operation("previousDoor", &Serie::previousDoor)
        .operation("sortProducts", &Serie::sortProducts)
        .operation("reportNumberOfProducts", &Serie::reportNumberOfProducts);
}

} // namespace ds
