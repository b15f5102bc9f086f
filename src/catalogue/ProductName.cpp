#include "catalogue/ProductName.h"

#include "catalogue/EventManager.h"
#include "catalogue/Product.h"
#include "catalogue/SceneReference.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"

namespace ds {

void ProductName::onEnable() {
    EventManager::subscribeProductChanged({this, &ProductName::updateProductName});
    updateProductName();
}

void ProductName::onDisable() { EventManager::unsubscribeProductChanged({this, &ProductName::updateProductName}); }

void ProductName::updateProductName() {
    if (!isSet(seriesManager, *this, "seriesManager")) return;
    const Serie* serie = seriesManager->getCurrentSerie();
    if (!serie) return;
    const Product* door = serie->getCurentProduct();
    if (!door) return;
    if (Label* label = getComponent<Label>()) label->text = door->friendlyName();
    else logError("ProductName needs a text label on its own object", this);
}

void registerProductName(TypeRegistry& r) {
    r.add<ProductName>("ProductName")
        .field("seriesManager", &ProductName::seriesManager)
        .field("replaceUnderscores", &ProductName::replaceUnderscores);
}

} // namespace ds
