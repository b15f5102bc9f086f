/*
 * Polls the escape key on each update and forwards a press on Android to the button beside this
 * component.
 */
#include "shell/BackButtonInvoker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"

namespace ds {

void BackButtonInvoker::onUpdate() {
    // The platform is tested first, so elsewhere the key is not even read.
    if (Application::platform() != RuntimePlatform::Android || !Input::current().keyDown("escape")) return;
    if (Button* button = getComponent<Button>()) button->click();
    else logError(typeName() + " needs a button on its own object", this);
}

void registerBackButtonInvoker(TypeRegistry& r) { r.add<BackButtonInvoker>("BackButtonInvoker"); }

} // namespace ds
