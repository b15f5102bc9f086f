/*
 * Clicks the button beside this component at each enabling.
 */
#include "shell/ClickOnEnable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace ds {

void ClickOnEnable::onEnable() {
    // The button is looked up anew each time; without one, an error is logged instead.
    if (Button* button = getComponent<Button>()) button->click();
    else logError(typeName() + " needs a button on its own object", this);
}

void registerClickOnEnable(TypeRegistry& r) { r.add<ClickOnEnable>("ClickOnEnable"); }

} // namespace ds
