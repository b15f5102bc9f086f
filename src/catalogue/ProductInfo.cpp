#include "catalogue/ProductInfo.h"

#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SceneReference.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ds {

void ProductInfo::showProduct(const Ref<Product>& door) {
    if (!door) return;
    if (isSet(productPicture, *this, "productPicture")) productPicture->sprite = door->thumbnail;
    if (isSet(nameText, *this, "nameText")) nameText->text = door->friendlyName();
    if (isSet(descriptionText, *this, "descriptionText"))
        descriptionText->text = door->series && door->series->afgelaktRAL9010 ? "afgelakt in RAL9010" : door->description;
}

void registerProductInfo(TypeRegistry& r) {
    r.add<ProductInfo>("ProductInfo")
        .field("productPicture", &ProductInfo::productPicture)
        .field("nameText", &ProductInfo::nameText)
        .field("descriptionText", &ProductInfo::descriptionText)
        .field("hingeIcon", &ProductInfo::hingeIcon)
        .field("slideIcon", &ProductInfo::slideIcon)
        .field("pivotIcon", &ProductInfo::pivotIcon)
        .field("stileDescription", &ProductInfo::stileDescription)
        .operation("showProduct", &ProductInfo::showProduct);
}

} // namespace ds
