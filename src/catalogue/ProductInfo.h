#pragma once
// The door information panel: picture, display name, price and description (or the paint note).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class HardwareRegistry;
class Image;
class Label;
class Product;
class TypeRegistry;

class ProductInfo : public Component {
public:
    Ref<Image> productPicture;
    Ref<Label> nameText;
    Ref<Label> descriptionText;
    Ref<Image> hingeIcon; // the icons and the stile line are scene data only
    Ref<Image> slideIcon;
    Ref<Image> pivotIcon;
    Ref<Label> stileDescription;
    Ref<Label> priceText;                // "€ 189,00" in the locale's format; none: no price shown
    Ref<HardwareRegistry> beslagManager; // hardware with a price for the series makes it "vanaf € 189,00"

    void showProduct(const Ref<Product>& door);
    bool hardwareAddsToPrice() const; // some hardware the current series takes has a price
};

void registerProductInfo(TypeRegistry& registry);

} // namespace ds
