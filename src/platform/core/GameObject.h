#pragma once
// A scene object: name, own active flag, layer, tag, a transform and an ordered list of components.
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ds {

class Component;
class Scene;
class Transform;
struct Value;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kUiLayer = 5;   // user-interface elements
inline constexpr int kRoomLayer = 6; // colliders standing in for the room itself: floor, walls

class GameObject : public Object {
public:
    ~GameObject() override;

    // A new empty object at the root of the current scene.
    static GameObject* create(std::string name = "New Object");

    const std::string& name() const override { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // The id the scene file gave the object, empty when none; copies keep their original's.
    const std::string& sceneId() const { return sceneId_; }
    void setSceneId(std::string id) { sceneId_ = std::move(id); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInScene() const { return activeInScene_; }
    // Runs creation/enabling (or disabling) of the affected subtree inside the call.
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer);          // clamped to 0..31
    void setLayerRecursively(int layer); // this object and every descendant, inactive ones too

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }

    // Adds a component; on an object active in the scene it is created and enabled inside the call.
    template <class T> T* addComponent() { return static_cast<T*>(addComponent(std::make_unique<T>())); }
    Component* addComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* getComponent() const;
    Component* getComponent(std::string_view typeName) const; // by registered type name, bases included
    // Depth first in child order, this object first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // Calls the named operation on every component that has it. Returns false (and logs an error
    // when a receiver is required) if none had it.
    bool sendMessage(std::string_view operation, const Value& argument, bool requireReceiver = false);
    bool sendMessage(std::string_view operation); // without an argument

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    GameObject() = default;

    template <class F> void forEachInSubtree(const F& fn, bool includeSelf = true);

    std::string name_ = "New Object";
    std::string tag_;
    std::string sceneId_;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool isTemplate_ = false;
    int layer_ = 0;
    Scene* scene_ = nullptr;
    size_t poolIndex_ = 0;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Requests destruction at the end of the frame; objects go with their children.
void destroy(Object* object);
void destroy(Object& object);

// Copies an object tree under parent (none: scene root): names, active flags, layers, transforms
// and every component with its registered fields. Only registered fields are copied: a
// component's runtime state starts afresh in the copy, as its constructor leaves it.
// References into the copied tree point at the copy; others are kept.
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);


template <class T> T* GameObject::getComponent() const {
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* t = dynamic_cast<T*>(transform_.get())) return t;
    }
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInScene_) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (Transform* child : transform_->children())
        if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
        if (!includeInactive && !go.activeInScene_) return;
        if constexpr (std::is_base_of_v<Transform, T>) {
            if (auto* t = dynamic_cast<T*>(go.transform_.get())) out.push_back(t);
        }
        for (const auto& c : go.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : go.transform_->children()) walk(child->gameObject());
    };
    walk(*this);
    return out;
}

template <class F> void GameObject::forEachInSubtree(const F& fn, bool includeSelf) {
    if (includeSelf) fn(*this);
    for (Transform* child : ChildrenSnapshot(*transform_)) child->gameObject().forEachInSubtree(fn, true);
}

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_.get(); t; t = t->parent())
        if (T* found = t->gameObject().getComponent<T>()) return found;
    return nullptr;
}

} // namespace ds
