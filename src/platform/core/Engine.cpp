/*
 * Runs frames and turns changes of activity, destroys and scene swaps into lifecycle calls on
 * components. Enabling a component appends it to the update list and, until it has started, to the
 * start queue; the component remembers its slot in each. Those calls can re-enter the engine, so
 * the loops go by index and disabling empties a slot instead of shifting the list. Destroy
 * requests queue up until the frame has been drawn, and a pending scene is swapped in after them.
 */
#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <exception>

namespace ds {

namespace {
Engine* g_current = nullptr;
} // namespace

Engine::Engine() : scene_(std::make_unique<Scene>()), previous_(g_current) {
    g_current = this;
    scene_->engine_ = this;
}

// The scene goes first, while g_current still names this engine, so the last onDisable and
// onDestroy calls can reach it through current().
Engine::~Engine() {
    teardownScene(std::move(scene_));
    pendingScene_.reset();
    routines_.clear();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) {
        logError("No engine is running. Construct a ds::Engine before using scene objects.");
        std::terminate();
    }
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::logUncaught(const Component* context, const char* what, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logError(std::string("Uncaught exception in ") + what + ": " + e.what(), context);
    } catch (...) {
        logError(std::string("Uncaught exception in ") + what, context);
    }
}

// --- lifecycle ---------------------------------------------------------------------------------

void Engine::refreshActiveState(GameObject& object) {
    Transform* parent = object.transform().parent();
    applyActiveState(object, parent ? parent->gameObject().activeInScene() : true);
}

// Children are visited even when this object did not change, since their own flags may have. They
// are given activeInScene_ rather than want, because the calls made here may have changed it
// again.
void Engine::applyActiveState(GameObject& object, bool parentActive) {
    const bool want = parentActive && object.activeSelf_ && !object.isTemplate_ && object.scene_ &&
                      object.scene_->engine_ == this && !object.isDestroyPending();
    if (want != object.activeInScene_) {
        object.activeInScene_ = want;
        // indexes, not iterators: a call may add components to this object
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (want) {
                // An earlier component's call may have deactivated the object again.
                if (!object.activeInScene_) break;
                activateComponent(c);
            } else {
                if (c.enabledState_) disableComponent(c);
                routines_.stopAll(c);
            }
        }
    }
    for (Transform* child : ChildrenSnapshot(object.transform())) applyActiveState(child->gameObject(), object.activeInScene_);
}

void Engine::activateComponent(Component& c) {
    if (!c.created_) {
        // Set before the call, so an activation that re-enters from onCreate does not run it
        // twice.
        c.created_ = true;
        guarded(&c, "onCreate", [&] { c.onCreate(); });
    }
    // onCreate may have disabled the component, deactivated its object or asked for its
    // destruction, so all of it is checked afterwards.
    if (c.owner_->activeInScene_ && c.enabled_ && !c.enabledState_ && !c.isDestroyPending()) enableComponent(c);
}

// Both slots are recorded before onEnable runs, so a disable from inside that call finds and
// empties them. A component that has started once is not queued again when re-enabled.
void Engine::enableComponent(Component& c) {
    c.enabledState_ = true;
    c.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&c);
    if (!c.started_) {
        c.startSlot_ = static_cast<int>(startQueue_.size());
        startQueue_.push_back(&c);
    }
    guarded(&c, "onEnable", [&] { c.onEnable(); });
    for (const auto& hook : c.enableHooks_) guarded(&c, "onEnable", hook.enable);
}

// Slots are emptied, not erased, which keeps the slots of other components right: in [A, B, C],
// disabling B leaves [A, null, C] with C still at 2.
void Engine::disableComponent(Component& c) {
    c.enabledState_ = false;
    if (c.updateSlot_ >= 0) updateList_[c.updateSlot_] = nullptr;
    c.updateSlot_ = -1;
    // by its slot: scenes loaded with no frame between them queue every component they enabled
    if (c.startSlot_ >= 0) startQueue_[c.startSlot_] = nullptr;
    c.startSlot_ = -1;
    for (const auto& hook : c.enableHooks_) guarded(&c, "onDisable", hook.disable);
    guarded(&c, "onDisable", [&] { c.onDisable(); });
}

// --- destroy -----------------------------------------------------------------------------------

void Engine::requestDestroy(Object& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object, object.lifeToken());
}

void Engine::flushDestroys() {
    // destroys requested by onDestroy calls run in the same pass
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // A copy, because onDestroy calls may append to the queue and move its storage.
        auto [object, token] = destroyQueue_[i];
        // The token has expired when an earlier entry took this object along, as when a child was
        // queued after its parent.
        if (!token.expired()) destroyNow(*object);
    }
    destroyQueue_.clear();
}

// A transform stands for its whole object, subtree included. A lone component is looked up in its
// owner's list only after its calls have run, since those may have changed the list.
void Engine::destroyNow(Object& object) {
    if (auto* t = dynamic_cast<Transform*>(&object)) return destroyNow(t->gameObject());
    if (auto* go = dynamic_cast<GameObject*>(&object)) return destroyObjectTree(*go);
    if (auto* c = dynamic_cast<Component*>(&object)) {
        destroyComponent(*c);
        auto& list = c->owner_->components_;
        list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
    }
}

// onDestroy pairs with onCreate: a component that was never created goes without it.
void Engine::destroyComponent(Component& c) {
    if (c.enabledState_) disableComponent(c);
    routines_.stopAll(c);
    if (c.created_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
}

void Engine::destroyObjectTree(GameObject& object) {
    object.destroyPending_ = true;
    // disabled first, the whole subtree, then destroyed calls parent before children
    if (object.activeInScene_) {
        object.activeSelf_ = false;
        applyActiveState(object, false);
    }
    object.forEachInSubtree([&](GameObject& go) {
        go.destroyPending_ = true;
        for (auto& c : go.components_) destroyComponent(*c);
    });
    Scene& scene = *object.scene_;
    // one match each, so the search stops there; only a template's root is among the templates (the
    // copies made of it, as a list's tiles, are not)
    auto eraseOne = [](auto& list, auto* item) {
        if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
    };
    // Unlinked before anything is deleted, so neither the parent nor the scene's roots keep a
    // dangling pointer.
    if (Transform* parent = object.transform().parent()) eraseOne(parent->children_, &object.transform());
    else scene.removeRoot(object.transform());
    if (object.isTemplate_) eraseOne(scene.templates_, &object);
    releaseTree(scene, object);
}

void Engine::releaseTree(Scene& scene, GameObject& object) {
    // the last child first, children before their parent: no transform points at a deleted parent
    const std::vector<Transform*>& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) releaseTree(scene, (*it)->gameObject());
    scene.release(object);
}

// --- scenes ------------------------------------------------------------------------------------

void Engine::activateScene(Scene& scene) {
    // Set first, since applyActiveState treats an object as live only if its scene belongs to this
    // engine.
    scene.engine_ = this;
    const std::vector<Transform*> roots = scene.roots_;
    activatingScene_ = true;
    for (Transform* root : roots) applyActiveState(root->gameObject(), true);
    activatingScene_ = false;
}

// Every root is disabled, then onDestroy runs throughout, and only then is the scene deleted, so
// an onDestroy call can still reach other objects of the scene.
void Engine::teardownScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    const std::vector<Transform*> roots = scene->roots_;
    for (Transform* root : roots) {
        root->gameObject().activeSelf_ = false;
        applyActiveState(root->gameObject(), false);
    }
    for (Transform* root : roots)
        root->gameObject().forEachInSubtree([&](GameObject& go) {
            for (auto& c : go.components_) destroyComponent(*c);
        });
    std::erase_if(updateList_, [](Component* c) { return c == nullptr; });
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = static_cast<int>(i);
    scene->engine_ = nullptr;
    scene.reset();
}

void Engine::setScene(std::unique_ptr<Scene> scene) {
    if (!scene) scene = std::make_unique<Scene>();
    teardownScene(std::move(scene_));
    scene_ = std::move(scene);
    activateScene(*scene_);
}

// Null withdraws an earlier request, because step swaps only when a scene is pending.
void Engine::replaceSceneAtEndOfFrame(std::unique_ptr<Scene> scene) { pendingScene_ = std::move(scene); }

// --- frame -------------------------------------------------------------------------------------

int Engine::addHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Engine::removeHook(int id) {
    std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void Engine::runHooks(FramePhase phase) {
    // A copy, so hooks may add or remove hooks while it is walked; an added one first runs at the
    // next pass of its phase.
    const auto hooks = hooks_;
    for (const Hook& h : hooks)
        if (h.phase == phase) guarded(nullptr, "frame hook", h.fn);
}

void Engine::step() {
    clock_.beginFrame();
    runHooks(FramePhase::Input);
    runHooks(FramePhase::PointerEvents);

    // components enabled during a start call start in the same pass
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startSlot_ = -1;
        if (c->started_ || !c->enabledState_) continue;
        c->started_ = true;
        guarded(c, "onStart", [&] { c->onStart(); });
    }
    startQueue_.clear();

    // components enabled during the pass have not started yet and wait for the next frame
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) guarded(c, "onUpdate", [&] { c->onUpdate(); });
    }
    routines_.resumeTimed(clock_);
    // Counted afresh: a component that had started before and was re-enabled during the updates
    // gets its late call in this frame.
    const size_t m = updateList_.size();
    for (size_t i = 0; i < m; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_) guarded(c, "onLateUpdate", [&] { c->onLateUpdate(); });
    }
    std::erase_if(updateList_, [](Component* c) { return c == nullptr; });
    // Compaction shifts entries and disableComponent indexes by updateSlot_, so slots are
    // renumbered: once the null in [A, null, C] is gone, C moves from 2 to 1.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = static_cast<int>(i);

    runHooks(FramePhase::Render);
    runHooks(FramePhase::Capture);
    routines_.resumeDrawnFrame();
    flushDestroys();
    // The pointer is moved out before the swap, so the new scene's first calls can request yet
    // another scene for a later frame.
    if (pendingScene_) setScene(std::move(pendingScene_));
    runHooks(FramePhase::EndOfFrame);
}

void Engine::run(long long frames) {
    // A quit takes effect between frames: the frame that asked for it is completed.
    for (long long i = 0; i < frames && !quitRequested_; ++i) step();
}

} // namespace ds
