#include "shell/BackButtonInvoker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <vector>

namespace ds {
namespace {

std::vector<const BackButtonInvoker*>& enabledInvokers() { // in the order they were enabled
    static std::vector<const BackButtonInvoker*> invokers;
    return invokers;
}

} // namespace

BackButtonInvoker::~BackButtonInvoker() { std::erase(enabledInvokers(), this); }

void BackButtonInvoker::onEnable() { enabledInvokers().push_back(this); }

void BackButtonInvoker::onDisable() { std::erase(enabledInvokers(), this); }

void BackButtonInvoker::onUpdate() {
    Input& input = Input::current();
    if (Application::platform() != RuntimePlatform::Android || !input.keyDown("escape")) return;
    if (enabledInvokers().empty() || enabledInvokers().back() != this) return;
    Button* button = getComponent<Button>();
    if (!button) {
        logError(typeName() + " needs a button on its own object", this);
        return;
    }
    // the press is this step back: a screen it opens (one that quits on a held back key, say)
    // and any other back button see none of it
    input.useKey("escape");
    button->click();
}

void registerBackButtonInvoker(TypeRegistry& r) { r.add<BackButtonInvoker>("BackButtonInvoker"); }

} // namespace ds
