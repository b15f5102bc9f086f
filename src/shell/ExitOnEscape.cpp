/*
 * Polls the escape key on each update, with no platform test, so it quits on a desktop too.
 */
#include "shell/ExitOnEscape.h"

#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"

namespace ds {

void ExitOnEscape::onUpdate() {
    if (Input::current().key("escape")) Application::quit();
}

void registerExitOnEscape(TypeRegistry& r) { r.add<ExitOnEscape>("ExitOnEscape"); }

} // namespace ds
