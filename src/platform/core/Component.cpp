/*
 * Components keep their own enabled flag and hand the resulting lifecycle work to the engine that
 * runs their scene. Routines go to that engine's scheduler, and type lookups to the global
 * registry with the answer cached.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"

#include <typeinfo>

namespace ds {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; the engine reads it when the object becomes
    // active.
    if (!owner_ || !owner_->activeInScene()) return;
    Engine& engine = *owner_->scene()->engine();
    // enabledState_ records what the engine has already done, so a change made inside onCreate
    // does not enable the component twice.
    if (enabled && !enabledState_) engine.enableComponent(*this);
    else if (!enabled && enabledState_) engine.disableComponent(*this);
}

const TypeInfo* Component::typeInfo() const {
    const TypeRegistry& registry = TypeRegistry::global();
    // The generation starts at the largest value to force a first lookup. A null answer is cached
    // too, until the registry changes.
    if (typeInfoGeneration_ != registry.generation()) {
        typeInfo_ = registry.find(typeid(*this));
        typeInfoGeneration_ = registry.generation();
    }
    return typeInfo_;
}

std::string Component::typeName() const {
    const TypeInfo* t = typeInfo();
    return t ? t->name : typeid(*this).name();
}

void Component::whileEnabled(std::function<void()> enable, std::function<void()> disable) {
    enableHooks_.push_back({std::move(enable), std::move(disable)});
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInScene()) {
        logError("Cannot start a routine: the object is not active in the scene", this);
        return {};
    }
    return owner_->scene()->engine()->routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    if (Engine* e = Engine::currentOrNull()) e->routines().stopAll(*this);
}

} // namespace ds
