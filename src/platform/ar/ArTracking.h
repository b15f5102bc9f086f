#pragma once
// The simulated AR tracking runtime of the current engine. What the device can do (positional
// tracking, the sensor-fusion provider) comes from the device profile; the room it tracks is the
// floor plane y = 0, seen through the AR camera.
#include "platform/ar/HitTestResult.h"
#include "platform/core/Ref.h"
#include "platform/device/DeviceProfile.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ds {

class Component;
class Engine;

struct PlaneAnchor {
    std::string name;
    Vec3 position;
    Quat rotation;
};

class PositionalDeviceTracker {
public:
    // Anchors the plane of the hit; the anchor stays in anchors() for the rest of the run.
    const PlaneAnchor& createPlaneAnchor(const std::string& name, const HitTestResult& hit);
    const std::deque<PlaneAnchor>& anchors() const { return anchors_; } // in creation order, never shrinks

private:
    std::deque<PlaneAnchor> anchors_;
};

class ArTracking {
public:
    explicit ArTracking(Engine& engine); // made by current(); one per engine
    static ArTracking& current();

    // Starts the runtime: the device tracker is available at once; the "started" callbacks follow
    // at the start of the next frame. Starting again changes nothing.
    void start();
    bool isInitialized() const { return initialized_; } // start() was called
    bool isStarted() const { return started_; }         // the runtime reported that it runs

    // Called once on the main thread, at the start of a later frame, when the runtime has started
    // (on the next frame if it already has). A registration is known by owner and operation and stays
    // until unregistered; registering the pair again replaces it. Destroyed owners are dropped.
    void registerStartedCallback(Component* owner, const std::string& operation, std::function<void()> callback);
    void unregisterStartedCallback(const Component* owner, const std::string& operation);
    size_t startedCallbackCount() const { return callbacks_.size(); } // registrations held

    // The tracker manager's positional device tracker: null before start() and on a device that
    // cannot track its position.
    PositionalDeviceTracker* positionalDeviceTracker();
    // From the device profile once initialized; InvalidOperation before start().
    FusionProvider activeFusionProvider() const;
    const char* activeFusionProviderName() const { return fusionProviderName(activeFusionProvider()); }
    // Whether the floor is tracked, so that hit tests can meet it.
    bool isTrackingFloor() const;

private:
    struct Callback {
        Ref<Component> owner;
        const Component* key;
        std::string operation;
        std::function<void()> fn;
        long long frame; // registered in this frame
        bool delivered = false;
    };
    void onFrame();

    Engine& engine_;
    bool initialized_ = false;
    bool started_ = false;
    long long startFrame_ = 0;
    std::vector<Callback> callbacks_;
    PositionalDeviceTracker tracker_;
};

} // namespace ds
