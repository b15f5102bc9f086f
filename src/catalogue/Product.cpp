/*
 * Ties a door's scene object to its series and turns the object's name into a display name. On
 * creation the door hands itself to its series, which lists it and hangs it below its own object.
 * The display name is worked out on demand and kept until the object is renamed.
 */
#include "catalogue/Product.h"

#include "catalogue/DisplayNames.h"
#include "catalogue/DoorItemChoice.h"
#include "catalogue/EventManager.h"
#include "catalogue/Serie.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/image/Sprite.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

std::string Product::friendlyName() const {
    const std::string& name = gameObject().name();
    // The flag is needed besides the name comparison: an object with an empty name would match the
    // initial empty friendlyNameOf_ and skip the rules.
    if (!hasFriendlyName_ || friendlyNameOf_ != name) {
        friendlyName_ = friendlyDoorName(name);
        friendlyNameOf_ = name;
        hasFriendlyName_ = true;
    }
    return friendlyName_;
}

void Product::onCreate() {
    // Without a series the door is logged and stays unregistered, so no list or door stepping
    // reaches it through this path.
    if (!series) {
        logError("There is a product with no series defined!", &gameObject());
        return;
    }
    series->addProduct(this);
}

Product::Product() { listenWhileEnabled(*this, ChangeEvent::ProductChanged, &Product::productColorUpdated); }

void registerProduct(TypeRegistry& r) {
    r.add<Product>("Product")
        .field("series", &Product::series)
        .field("isSlidingDoorCompatible", &Product::isSlidingDoorCompatible)
        .field("isPivotingDoorCompatible", &Product::isPivotingDoorCompatible)
        .field("doorItemChoice", &Product::doorItemChoice)
        .field("description", &Product::description)
        .field("price", &Product::price)
        .field("thumbnail", &Product::thumbnail)
        .field("url", &Product::url)
        .field("isVesper2", &Product::isVesper2)
        .field("rodWidth", &Product::rodWidth)
        .field("verticalStileWidth", &Product::verticalStileWidth)
        .field("horizontalStileWidth", &Product::horizontalStileWidth)
        .field("width", &Product::width)
        .field("height", &Product::height)
        .operation("productColorUpdated", &Product::productColorUpdated);
}

} // namespace ds
