#pragma once
// The simulated AR tracking runtime of the current engine. What the device can do (positional
// tracking, the sensor-fusion provider) comes from the device profile; the room it tracks is the
// profile's room: the floor plane y = 0, tracked from the start, and the four walls, each found
// once enough of it has been in view of the AR camera.
#include "platform/ar/HitTestResult.h"
#include "platform/ar/TrackedPlane.h"
#include "platform/core/Ref.h"
#include "platform/device/DeviceProfile.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ds {

class Camera;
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

    // What the camera sees this frame counts towards finding the walls; call once a frame while the
    // planes are being looked for. Does nothing while the floor is not tracked.
    void observe(const Camera& camera);
    // The planes found so far: the floor first while it is tracked, then the walls in the order
    // found. A wall is found once and stays found.
    std::vector<TrackedPlane> planes() const;
    const std::vector<TrackedPlane>& walls() const { return walls_; } // found walls, in the order found
    // The found plane of the id; none for an unknown id or a plane not (yet) found.
    std::optional<TrackedPlane> findPlane(int id) const;
    TrackedPlane floorPlane() const; // the room's floor, whether tracked or not

private:
    struct Callback {
        Ref<Component> owner;
        const Component* key;
        std::string operation;
        std::function<void()> fn;
        long long frame; // registered in this frame
        bool delivered = false;
    };
    struct WallSearch {
        TrackedPlane plane;           // its id is set when found
        std::vector<bool> cellsSeen;  // a grid over the wall
        bool found = false;
    };
    void onFrame();
    void prepareWalls();

    Engine& engine_;
    bool initialized_ = false;
    bool started_ = false;
    long long startFrame_ = 0;
    std::vector<Callback> callbacks_;
    PositionalDeviceTracker tracker_;
    std::vector<WallSearch> wallSearch_; // the room's four walls, made at the first observe()
    std::vector<TrackedPlane> walls_;
};

} // namespace ds
