/*
 * Deactivates an object created early in the app's run.
 */
#include "shell/hideOnStart.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {

void hideOnStart::onCreate() {
    // With the default 0.1, creation at 0.05 s hides the object and at 2 s does not.
    if (Engine::current().clock().time() < startTreshold) gameObject().setActive(false);
}

void registerhideOnStart(TypeRegistry& r) {
    r.add<hideOnStart>("hideOnStart").field("startTreshold", &hideOnStart::startTreshold);
}

} // namespace ds
