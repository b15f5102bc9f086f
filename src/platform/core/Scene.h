#pragma once
// Owns the objects of one scene: the tree of roots and the stored templates (outside the tree).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ds {

class GameObject;
class Transform;
class Engine;

class Scene {
public:
    explicit Scene(std::string name = "Untitled");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Live once the engine has activated it; objects run their lifecycle only in a live scene.
    bool isLive() const { return engine_ != nullptr; }
    Engine* engine() const { return engine_; }

    // A new object under parent (none: a new root, last in order). `transform` picks the transform
    // kind (a rectangle layout for UI); a plain Transform when none.
    GameObject* createObject(std::string name = "New Object", Transform* parent = nullptr,
                             std::unique_ptr<Transform> transform = nullptr);
    // A stored object outside the tree: never active in the scene, never found by searches.
    GameObject* createTemplate(std::string name, std::unique_ptr<Transform> transform = nullptr);

    const std::vector<Transform*>& roots() const { return roots_; }
    const std::vector<GameObject*>& templates() const { return templates_; }
    GameObject* findTemplate(const std::string& name) const;
    size_t objectCount() const { return pool_.size(); }

    // Depth first over the tree in child order; with includeInactive false, inactive subtrees are skipped.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
    // The first component of T on an active object, depth first from the first root.
    template <class T> T* findFirstComponent() const;
    GameObject* findObject(const std::string& name) const; // first active object of that name

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend GameObject* instantiate(const GameObject&, Transform*, bool);

    GameObject* adopt(std::unique_ptr<GameObject> object);
    void release(GameObject& object); // deletes it (children must be gone already)
    void removeRoot(Transform& t);
    void attachTemplateCopy(GameObject& copy, Transform* parent); // a finished copy joins the tree

    std::string name_;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> pool_;
    std::vector<Transform*> roots_;
    std::vector<GameObject*> templates_;
};

} // namespace ds

#include "platform/core/GameObject.h"

namespace ds {
template <class T> T* Scene::findFirstComponent() const {
    for (Transform* root : roots_)
        if (T* found = root->gameObject().getComponentInChildren<T>(false)) return found;
    return nullptr;
}
} // namespace ds
