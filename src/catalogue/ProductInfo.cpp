/*
 * Fills the information panel from one door. SeriesManager::showProduct switches the panel on and
 * then calls showProduct here, which writes picture, name, description and price in turn. Each
 * target is checked on its own, so one missing label does not keep the others from being filled.
 */
#include "catalogue/ProductInfo.h"

#include "catalogue/HardwareRegistry.h"
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "platform/services/Culture.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ds {

void ProductInfo::showProduct(const Ref<Product>& door) {
    if (!door) return;
    if (requireSet(*this, &ProductInfo::productPicture)) productPicture->sprite = door->thumbnail;
    if (requireSet(*this, &ProductInfo::nameText)) nameText->text = door->friendlyName();
    if (requireSet(*this, &ProductInfo::descriptionText))
        descriptionText->text = door->series && door->series->afgelaktRAL9010 ? "afgelakt in RAL9010" : door->description;
    // The price is held in cents: 18950 / 100.0 gives 189.5, where an integer division would drop
    // the 50 cents. The label is optional, so its absence is not reported.
    if (priceText) priceText->text = (hardwareAddsToPrice() ? "vanaf " : "") + Culture::current().formatCurrency(door->price / 100.0, "EUR");
}

// Without a registry the answer is false and the price is shown without "vanaf".
bool ProductInfo::hardwareAddsToPrice() const { return beslagManager && beslagManager->hasPricedItemForCurrentSerie(); }

void registerProductInfo(TypeRegistry& r) {
    r.add<ProductInfo>("ProductInfo")
        .field("productPicture", &ProductInfo::productPicture, Required)
        .field("nameText", &ProductInfo::nameText, Required)
        .field("descriptionText", &ProductInfo::descriptionText, Required)
        .field("hingeIcon", &ProductInfo::hingeIcon)
        .field("slideIcon", &ProductInfo::slideIcon)
        .field("pivotIcon", &ProductInfo::pivotIcon)
        .field("stileDescription", &ProductInfo::stileDescription)
        .field("priceText", &ProductInfo::priceText)
        .field("beslagManager", &ProductInfo::beslagManager)
        .operation("showProduct", &ProductInfo::showProduct);
}

} // namespace ds
