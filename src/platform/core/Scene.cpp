/*
 * Keeps a scene's objects in one flat owning pool, while the tree, the roots and the templates
 * refer to them by plain pointers. Each object knows its slot in the pool, so it can be removed
 * without a search. A new object enters the pool first, is then linked into the tree or the
 * template list, and in a live scene a tree object has its active state refreshed last.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace ds {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // children before parents, so no transform points at a deleted parent
    while (!pool_.empty()) pool_.pop_back();
}

GameObject* Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->poolIndex_ = pool_.size();
    pool_.push_back(std::move(object));
    return pool_.back().get();
}

// Fills the gap with the last object instead of shifting the rest: releasing slot 1 of 5 moves the
// object from slot 4 to slot 1, corrects its index and drops the end. The reference is dead
// afterwards.
void Scene::release(GameObject& object) {
    const size_t i = object.poolIndex_;
    if (i != pool_.size() - 1) {
        std::swap(pool_[i], pool_.back());
        pool_[i]->poolIndex_ = i;
    }
    pool_.pop_back();
}

void Scene::removeRoot(Transform& t) { std::erase(roots_, &t); }

GameObject* Scene::createObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    object->name_ = std::move(name);
    object->transform_ = transform ? std::move(transform) : std::make_unique<Transform>();
    object->transform_->owner_ = object.get();
    GameObject* go = adopt(std::move(object));
    if (parent) {
        // A child made under a stored object is stored as well, so the flag is the same throughout
        // a subtree.
        go->isTemplate_ = parent->gameObject().isTemplate_;
        go->transform_->parent_ = parent;
        parent->addChild(go->transform_.get());
    } else {
        roots_.push_back(go->transform_.get());
    }
    // Comes last because the refresh can run lifecycle calls, which must find the object already
    // linked to its parent or the roots.
    if (engine_) engine_->refreshActiveState(*go);
    return go;
}

GameObject* Scene::createTemplate(std::string name, std::unique_ptr<Transform> transform) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    object->name_ = std::move(name);
    object->isTemplate_ = true;
    object->transform_ = transform ? std::move(transform) : std::make_unique<Transform>();
    object->transform_->owner_ = object.get();
    GameObject* go = adopt(std::move(object));
    // Listed here instead of in roots_, so walks over the tree do not meet it, and its active
    // state is not refreshed.
    templates_.push_back(go);
    return go;
}

// Clears the template flag on the whole copy, then sets it again if the new parent is itself
// stored. Erasing from templates_ does nothing when the copy is not listed there.
void Scene::attachTemplateCopy(GameObject& copy, Transform* parent) {
    std::erase(templates_, &copy);
    copy.forEachInSubtree([](GameObject& go) { go.isTemplate_ = false; });
    if (parent) {
        copy.transform_->parent_ = parent;
        parent->addChild(copy.transform_.get());
        copy.isTemplate_ = parent->gameObject().isTemplate_;
        if (copy.isTemplate_) copy.forEachInSubtree([](GameObject& go) { go.isTemplate_ = true; });
    } else {
        roots_.push_back(copy.transform_.get());
    }
}

GameObject* Scene::findTemplate(const std::string& name) const {
    for (GameObject* t : templates_)
        if (t->name() == name) return t;
    return nullptr;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        if (!includeInactive && !go.activeInScene()) return;
        fn(go);
        // The snapshot lets fn re-parent children without disturbing this loop.
        for (Transform* c : ChildrenSnapshot(go.transform())) walk(c->gameObject());
    };
    // Copied because fn may add or remove roots; a root added during the walk is not visited.
    const auto roots = roots_;
    for (Transform* r : roots) walk(r->gameObject());
}

GameObject* Scene::findObject(const std::string& name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& go) {
        // The walk has no early stop, so later objects of the same name are passed over to keep
        // the first.
        if (!found && go.name() == name) found = &go;
    }, false);
    return found;
}

} // namespace ds
