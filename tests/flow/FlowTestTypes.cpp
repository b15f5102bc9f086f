/*
 * Test components whose effects show up in counters, log lines, a stored setting or the app
 * quitting. Registration gives the type registry their names, through which the counters and
 * operations can be found without the C++ type.
 */
#include "flow/FlowTestTypes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/SettingsStore.h"

namespace ds::flowtest {

void TapCounter::onUpdate() {
    // Polled from the input state, so this can rise while clicks stays put, as when a press lands
    // on no click handler.
    if (Input::current().mouseButtonDown(kLeftMouseButton)) ++mouseDowns;
}

void TapCounter::say(std::string text) { logInfo(text, this); }

void TapCounter::remember(std::string text) { SettingsStore::shared().setString("remembered", text); }

void TapCounter::pick(Ref<Transform> panel) { logInfo("picked the panel " + (panel ? panel->gameObject().name() : "none"), this); }

void TapCounter::pick(int index) { logInfo("picked the panel at " + std::to_string(index), this); }

void QuitOnBack::onUpdate() {
    if (Input::current().keyDown("escape")) Application::quit();
}

void registerFlowTestTypes() {
    TypeRegistry& r = TypeRegistry::global();
    // A bare &TapCounter::pick is ambiguous between the overloads, so each cast selects one.
    r.add<TapCounter>("TapCounter").field("clicks", &TapCounter::clicks).field("mouseDowns", &TapCounter::mouseDowns)
        .operation("say", &TapCounter::say)
        .operation("remember", &TapCounter::remember)
        .operation("pick", static_cast<void (TapCounter::*)(Ref<Transform>)>(&TapCounter::pick))
        .operation("pick", static_cast<void (TapCounter::*)(int)>(&TapCounter::pick));
    r.add<QuitOnBack>("QuitOnBack");
}

} // namespace ds::flowtest
