#pragma once
// The user interface as the event system sees it. The UI sits above the event system, so it hands
// its caster over (EventSystem::setUiRaycaster) instead of being included here.
#include "platform/events/PointerEvents.h"

namespace ds {

class UiRaycaster {
public:
    virtual ~UiRaycaster() = default;
    virtual void refreshLayout() = 0; // fits the layouts to the screen before a frame's events
    // The topmost hittable element under the screen point in draw order; none when no element is.
    virtual PointerHit raycast(Vec2 screenPoint) const = 0;
};

} // namespace ds
