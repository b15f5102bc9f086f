#pragma once
// The frame loop. One frame: time, input, pointer events, before-first-frame calls, per-frame calls,
// routines waiting a frame/seconds/operations, late per-frame calls, render, screen captures,
// routines waiting for the drawn frame, deferred destroys, pending scene load.
#include "platform/core/FrameClock.h"
#include "platform/core/RoutineScheduler.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ds {

class Component;
class GameObject;
class Object;
class Scene;
class Transform;

// Where a subsystem (input, events, renderer, capture) hooks into the frame. EndOfFrame runs last,
// after the pending scene load.
enum class FramePhase { Input, PointerEvents, Render, Capture, EndOfFrame };

class Engine {
public:
    Engine();  // becomes the current engine, with an empty live scene
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();        // the most recently constructed engine still alive
    static Engine* currentOrNull();

    Scene& scene() const { return *scene_; }
    // Makes scene the live scene now: the old one is torn down, the new one activated.
    void setScene(std::unique_ptr<Scene> scene);
    // The same at the end of the current frame (after deferred destroys). A later request wins.
    void replaceSceneAtEndOfFrame(std::unique_ptr<Scene> scene);
    bool hasPendingScene() const { return pendingScene_ != nullptr; }
    // Whether a scene is being made live now: what its objects do on enabling is its first state.
    bool activatingScene() const { return activatingScene_; }

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }

    void step();               // runs one frame
    void run(long long frames); // up to frames frames, fewer when quit is requested
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    int addHook(FramePhase phase, std::function<void()> hook); // returns an id for removeHook
    void removeHook(int id);

    // Runs one call: an escaping exception is logged with the component as context. A template:
    // every lifecycle call goes through here.
    template <class F> static void guarded(const Component* context, const char* what, F&& call) {
        try {
            call();
        } catch (...) {
            logUncaught(context, what, std::current_exception());
        }
    }

private:
    static void logUncaught(const Component* context, const char* what, std::exception_ptr failure);

    friend class GameObject;
    friend class Scene;
    friend void destroy(Object* object);

    void runHooks(FramePhase phase);
    void activateScene(Scene& scene);
    void teardownScene(std::unique_ptr<Scene> scene);
    void flushDestroys();

    friend class Component;
    friend class Transform;
    friend GameObject* instantiate(const GameObject&, Transform*, bool);

    // lifecycle bookkeeping
    void refreshActiveState(GameObject& object);        // brings the subtree's calls in line with its flags
    void applyActiveState(GameObject& object, bool parentActive);
    void activateComponent(Component& c);               // created if new, enabled if it should be
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void requestDestroy(Object& object);
    void destroyNow(Object& object);
    void destroyComponent(Component& c);
    void destroyObjectTree(GameObject& object);
    void releaseTree(Scene& scene, GameObject& object); // deletes the subtree's objects

    struct Hook { int id; FramePhase phase; std::function<void()> fn; };

    FrameClock clock_;
    RoutineScheduler routines_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingScene_;
    std::vector<Component*> updateList_;  // enabled components; null slots are compacted after each pass
    std::vector<Component*> startQueue_;  // enabled but not yet started
    std::vector<std::pair<Object*, std::weak_ptr<char>>> destroyQueue_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool quitRequested_ = false;
    bool activatingScene_ = false;
    Engine* previous_ = nullptr;
};

} // namespace ds
