#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace ds {

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name) { return Engine::current().scene().createObject(std::move(name)); }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_ && scene_->engine()) scene_->engine()->refreshActiveState(*this);
}

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setLayerRecursively(int layer) {
    for (Transform* t : transform_->allTransforms()) t->gameObject().setLayer(layer);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    if (components_.empty()) components_.reserve(4); // most objects carry a few: no growing one by one
    components_.push_back(std::move(component));
    if (activeInScene_) scene_->engine()->activateComponent(*c);
    return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::global().find(typeName);
    if (!wanted) return nullptr;
    auto matches = [&](const Component& c) {
        const TypeInfo* t = c.typeInfo();
        return t && t->isA(*wanted);
    };
    if (matches(*transform_)) return transform_.get();
    for (const auto& c : components_)
        if (matches(*c)) return c.get();
    return nullptr;
}

bool GameObject::sendMessage(std::string_view operation, const Value& argument, bool requireReceiver) {
    bool received = false;
    // components may be added while the message runs; index over the current ones
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const TypeInfo* t = c->typeInfo();
        if (!t || !t->findOperation(operation)) continue;
        received = true;
        Engine::guarded(c, "message", [&] {
            std::string err = t->invoke(*c, operation, argument);
            if (!err.empty()) logError(err, c);
        });
    }
    if (!received && requireReceiver)
        logError("SendMessage " + std::string(operation) + " has no receiver!", this);
    return received;
}

bool GameObject::sendMessage(std::string_view operation) { return sendMessage(operation, Value{}); }

void destroy(Object& object) { destroy(&object); }

void destroy(Object* object) {
    if (!object) return;
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    engine->requestDestroy(*object);
}

namespace {

std::unique_ptr<Transform> makeTransformLike(const Transform& original) {
    // the registered type is the original's own, so what it makes is a transform
    if (const TypeInfo* t = original.typeInfo(); t && t->create)
        return std::unique_ptr<Transform>(static_cast<Transform*>(t->create().release()));
    return std::make_unique<Transform>();
}

// Originals and their copies. Filled in tree order; sorted by original before the field pass looks
// references up in it: a tile has a few dozen entries, where a hash map's allocations cost more.
class CopyMap {
public:
    void reserve(size_t n) { pairs_.reserve(n); }
    void add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
    void seal() { std::sort(pairs_.begin(), pairs_.end()); }
    Object* find(const Object* original) const {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair<const Object*, Object*>(original, nullptr));
        return it != pairs_.end() && it->first == original ? it->second : nullptr;
    }

private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Every registered field of the type, base fields first, without building a list.
template <class F> void forEachField(const TypeInfo& info, const F& fn) {
    if (info.base) forEachField(*info.base, fn);
    for (const FieldInfo& f : info.fields) fn(f);
}

void copyFields(const TypeInfo& info, const Component& from, Component& to, const Redirect& copyOf) {
    forEachField(info, [&](const FieldInfo& f) {
        std::string err = f.copy(from, to, copyOf);
        if (!err.empty()) logError("Copy of " + info.name + "." + f.name + ": " + err, &to);
    });
}

// Objects, transforms and components of the tree: the copy's tables are sized once.
size_t countParts(const GameObject& go) {
    size_t n = 2 + go.components().size();
    for (const Transform* child : go.transform().children()) n += countParts(child->gameObject());
    return n;
}

struct CopyPair {
    const Component* from;
    Component* to;
};

GameObject* cloneTree(const GameObject& original, Scene& scene, Transform* parent,
                      CopyMap& remap, std::vector<CopyPair>& pairs) {
    GameObject* copy = parent ? scene.createObject(original.name(), parent, makeTransformLike(original.transform()))
                              : scene.createTemplate(original.name(), makeTransformLike(original.transform()));
    copy->setTag(original.tag());
    copy->setSceneId(original.sceneId());
    copy->setLayer(original.layer());
    copy->setActive(original.activeSelf());
    Transform& t = copy->transform();
    // the pose (and a rect's layout) are registered fields, copied before the children exist, so
    // no change has children to keep in place; transforms hold no references to redirect
    if (const TypeInfo* info = original.transform().typeInfo()) {
        copyFields(*info, original.transform(), t, [](Object*) -> Object* { return nullptr; });
    } else {
        t.setLocalPosition(original.transform().localPosition());
        t.setLocalRotation(original.transform().localRotation());
        t.setLocalScale(original.transform().localScale());
    }
    remap.add(&original, copy);
    remap.add(&original.transform(), &t);
    for (const auto& c : original.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->create) {
            logError("Cannot copy a component of unregistered type " + c->typeName(), &original);
            continue;
        }
        Component* cc = copy->addComponent(info->create());
        cc->setEnabled(c->enabled());
        remap.add(c.get(), cc);
        pairs.push_back({c.get(), cc});
    }
    for (Transform* child : original.transform().children()) cloneTree(child->gameObject(), scene, &t, remap, pairs);
    return copy;
}

} // namespace

GameObject* instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Scene& scene = parent ? *parent->gameObject().scene() : Engine::current().scene();
    const size_t parts = countParts(original);
    CopyMap remap;
    remap.reserve(parts);
    std::vector<CopyPair> pairs;
    pairs.reserve(parts);
    // built as a stored object first, so nothing runs before every field is set
    GameObject* copy = cloneTree(original, scene, nullptr, remap, pairs);
    remap.seal();
    const Redirect copyOf = [&remap](Object* original) { return remap.find(original); };
    for (const CopyPair& p : pairs)
        if (const TypeInfo* info = p.from->typeInfo()) copyFields(*info, *p.from, *p.to, copyOf);
    scene.attachTemplateCopy(*copy, parent);
    if (worldPositionStays) {
        copy->transform().setPosition(original.transform().position());
        copy->transform().setRotation(original.transform().rotation());
    }
    if (scene.engine()) scene.engine()->refreshActiveState(*copy);
    return copy;
}

} // namespace ds
