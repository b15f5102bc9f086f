#pragma once
// A base for components of which one instance is registered per type: each new instance replaces
// the registered one when created, and logs an error when that one was still alive. A derived
// component that overrides onCreate calls SingletonComponent<T>::onCreate.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace ds {

template <class T> class SingletonComponent : public Component {
public:
    static T* instance() { return _instance.get(); } // none until one is created, or once it is destroyed

protected:
    void onCreate() override {
        if (_instance) logError("Error: Singleton '" + gameObject().name() + "' is already initialized.", this);
        _instance = static_cast<T*>(this);
    }

private:
    static inline Ref<T> _instance;
};

} // namespace ds
