/*
 * Keeps a label on the same object in step with the current door. Each ProductChanged makes it ask
 * the series manager for the door and write that door's display name. Both a door step and a
 * series switch end in that event, so the label needs no other trigger.
 */
#include "catalogue/ProductName.h"

#include "catalogue/EventManager.h"
#include "catalogue/Product.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"

namespace ds {

ProductName::ProductName() { listenWhileEnabled(*this, ChangeEvent::ProductChanged, &ProductName::updateProductName); }

void ProductName::updateProductName() {
    if (!requireSet(*this, &ProductName::seriesManager)) return;
    const Product* door = seriesManager->getCurrentProduct();
    // No current door is a normal state, for instance before a series is chosen, so it is not
    // logged.
    if (!door) return;
    if (Label* label = getComponent<Label>()) label->text = door->friendlyName();
    else logError(typeName() + " needs a text label on its own object", this);
}

void registerProductName(TypeRegistry& r) {
    r.add<ProductName>("ProductName")
        .field("seriesManager", &ProductName::seriesManager, Required)
        .field("replaceUnderscores", &ProductName::replaceUnderscores);
}

} // namespace ds
