/*
 * Brings up the simulated tracking runtime and tells registered components once that it runs.
 * start() only records the frame; the hook in the input phase completes the start in a later frame
 * and then hands out the callbacks that are due. Device abilities are read from the profile at
 * each query.
 */
#include "platform/ar/ArTracking.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/EngineLocal.h"

namespace ds {

const std::string& HitTestResult::name() const {
    static const std::string kName = "HitTestResult";
    return kName;
}

const PlaneAnchor& PositionalDeviceTracker::createPlaneAnchor(const std::string& name, const HitTestResult& hit) {
    // Adding at the end of a deque leaves references to its elements valid, so anchors returned
    // earlier can still be used.
    anchors_.push_back({name, hit.position, hit.rotation});
    return anchors_.back();
}

ArTracking::ArTracking(Engine& engine) : engine_(engine) {
    // The hook captures this, so the object must stay at its address for as long as the engine
    // runs its hooks.
    engine.addHook(FramePhase::Input, [this] { onFrame(); });
}

ArTracking& ArTracking::current() { return engineLocal<ArTracking>(Engine::current()); }

void ArTracking::start() {
    if (initialized_) return;
    initialized_ = true;
    startFrame_ = engine_.clock().frameCount();
    logInfo("AR: tracking runtime starting");
}

void ArTracking::registerStartedCallback(Component* owner, const std::string& operation, std::function<void()> callback) {
    // Replacing the entry also clears its delivered mark, so a pair registered again is called
    // again.
    unregisterStartedCallback(owner, operation);
    // The owner is stored twice: the Ref shows whether it still exists, while the plain pointer
    // serves only for comparison.
    callbacks_.push_back({owner, owner, operation, std::move(callback), engine_.clock().frameCount()});
}

void ArTracking::unregisterStartedCallback(const Component* owner, const std::string& operation) {
    std::erase_if(callbacks_, [&](const Callback& c) { return c.key == owner && c.operation == operation; });
}

void ArTracking::onFrame() {
    const long long now = engine_.clock().frameCount();
    // A start in frame 10 is reported in frame 11 at the earliest.
    if (initialized_ && !started_ && now > startFrame_) {
        started_ = true;
        logInfo("AR: tracking runtime started");
    }
    std::erase_if(callbacks_, [](const Callback& c) { return !c.owner; });
    if (!started_) return;
    // a callback may register or unregister others: pick the due ones first
    std::vector<std::pair<Ref<Component>, std::function<void()>>> due;
    for (Callback& c : callbacks_)
        if (!c.delivered && c.frame < now) {
            c.delivered = true;
            due.emplace_back(c.owner, c.fn);
        }
    // The copies in due outlive an unregistration, and the owner is looked up again because an
    // earlier callback may have destroyed it.
    for (auto& [owner, fn] : due)
        if (Component* o = owner.get()) Engine::guarded(o, "started callback", fn);
}

PositionalDeviceTracker* ArTracking::positionalDeviceTracker() {
    return initialized_ && Application::device().deviceTracker ? &tracker_ : nullptr;
}

FusionProvider ArTracking::activeFusionProvider() const {
    return initialized_ ? Application::device().fusionProvider : FusionProvider::InvalidOperation;
}

bool ArTracking::isTrackingFloor() const { return started_ && Application::device().deviceTracker; }

} // namespace ds
