#pragma once
// Scene references are required by the components that hold them; a missing one is reported with
// the owner's type and field name, and the step that needed it is skipped.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <string>
#include <string_view>

namespace ds {

// True when ref is set; otherwise logs "<Type>.<field> is not set" with owner as context.
template <class R> bool isSet(const R& ref, const Component& owner, std::string_view field) {
    if (ref) return true;
    logError(owner.typeName() + "." + std::string(field) + " is not set", &owner);
    return false;
}

// Sets the active flag of a referenced object, reporting a missing reference.
inline void setActiveRef(const Ref<GameObject>& object, bool active, const Component& owner, std::string_view field) {
    if (isSet(object, owner, field)) object->setActive(active);
}

} // namespace ds
