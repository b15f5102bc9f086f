#pragma once
// The door information panel: picture, display name and description (or the paint note).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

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

    void showProduct(const Ref<Product>& door);
};

void registerProductInfo(TypeRegistry& registry);

} // namespace ds
