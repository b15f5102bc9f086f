/*
 * Pairs a raw pointer with a weak pointer to a token the target owns; access and comparison go
 * through get(), which checks that token first.
 */
#pragma once
// A non-owning handle that reads as none once its target has been destroyed.
#include "platform/core/Object.h"

#include <memory>
#include <type_traits>

namespace ds {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) token_ = static_cast<const Object*>(target)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Expired and empty handles compare equal, whatever they once pointed at.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace ds
