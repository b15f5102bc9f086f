#pragma once
// A component attached to a scene object. Subclasses override the lifecycle calls they need.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const override; // the object's name

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }

    const TypeInfo* typeInfo() const;  // null when the type was never registered
    std::string typeName() const;      // registered name, or the C++ name when unregistered

    template <class T> T* getComponent() const; // defined in GameObject.h

    // Pairs work with the enabled state: `enable` runs right after each onEnable, `disable` right
    // before each onDisable. For helpers such as change subscriptions; call from the constructor,
    // so copies made by instantiate have it too.
    void whileEnabled(std::function<void()> enable, std::function<void()> disable);

    // Starts a routine; it runs up to its first wait inside this call.
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

protected:
    Component() = default;

    virtual void onCreate() {}      // once, the first time the object is active in the scene
    virtual void onEnable() {}      // each time the component becomes active and enabled
    virtual void onStart() {}       // once, before the first onUpdate
    virtual void onUpdate() {}      // each frame
    virtual void onLateUpdate() {}  // each frame, after every onUpdate and the routines
    virtual void onDisable() {}     // each time it stops being active and enabled
    virtual void onDestroy() {}     // when destroyed, if onCreate ran

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    int updateSlot_ = -1; // index in the engine's update list while enabled
    int startSlot_ = -1;  // index in the engine's start queue until it starts or is disabled
    std::vector<std::shared_ptr<RoutineState>> routines_;
    struct EnableHook {
        std::function<void()> enable, disable;
    };
    std::vector<EnableHook> enableHooks_;
    // the registry's answer for this type, kept while the registry is unchanged: copies and
    // scene loads ask for it once per field
    mutable const TypeInfo* typeInfo_ = nullptr;
    mutable std::uint64_t typeInfoGeneration_ = ~std::uint64_t(0);
};

} // namespace ds
