#pragma once
// Scene references a component needs. The registration is the one place a field's name is
// written; these helpers look it up by member, so a log line names the field as the scene file does.
//   if (!requireSet(*this, &DoorItemChoice::seriesManager)) return;
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace ds {

// The registered name of the field stored at `address` inside `owner` (its type or a base);
// "?" when that member was never registered.
std::string_view fieldNameAt(const Component& owner, const void* address);

// "<Type>.<field>", the way log lines name a field.
std::string qualifiedFieldNameAt(const Component& owner, const void* address);

// Logs "<Type>.<field> is not set" at error level with owner as context.
void reportUnset(const Component& owner, const void* address);

template <class C, class M, class B> std::string_view fieldName(const C& owner, M B::*member) {
    static_assert(std::is_base_of_v<B, C>, "the member belongs to another type");
    return fieldNameAt(owner, &(owner.*member));
}

template <class C, class M, class B> std::string qualifiedFieldName(const C& owner, M B::*member) {
    static_assert(std::is_base_of_v<B, C>, "the member belongs to another type");
    return qualifiedFieldNameAt(owner, &(owner.*member));
}

// True when the reference is set; otherwise reports it and returns false, so the caller skips
// the step that needed it.
template <class C, class M, class B> bool requireSet(const C& owner, M B::*member) {
    static_assert(std::is_base_of_v<B, C>, "the member belongs to another type");
    if (owner.*member) return true;
    reportUnset(owner, &(owner.*member));
    return false;
}

// Sets the active flag of the object a reference points at (an object, or a component's object),
// reporting a missing reference.
template <class C, class M, class B> void setActiveRef(const C& owner, M B::*member, bool active) {
    if (!requireSet(owner, member)) return;
    const auto& ref = owner.*member;
    if constexpr (std::is_same_v<std::decay_t<decltype(*ref)>, GameObject>) ref->setActive(active);
    else ref->gameObject().setActive(active);
}

} // namespace ds
