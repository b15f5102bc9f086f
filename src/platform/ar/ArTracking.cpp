/*
 * Simulates an AR runtime frame by frame: start() only records the request, and the hook in the
 * Input phase reports the runtime as started in a later frame and then runs the registered
 * callbacks. Once the floor is tracked, each observe() call projects sample points of the four
 * walls through the camera and copies a wall from wallSearch_ to walls_ when enough of its points
 * have been seen. planes() and findPlane() join those stored walls with a floor computed afresh
 * from the device profile.
 */
#include "platform/ar/ArTracking.h"

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/EngineLocal.h"

#include <algorithm>
#include <cstdio>

namespace ds {

namespace {
// Each wall is looked at as a grid of cells; it is found once this share of them has been in view.
constexpr int kCellsAcross = 12, kCellsUp = 6;
// Of the 12 x 6 = 72 cells, 18 are enough.
constexpr float kShareToFind = 0.25f;
constexpr float kTrackingRange = 8; // metres: farther surfaces are too faint to track

struct RoomBox {
    float x0, x1, z0, z1, height;
};

// The origin lies on the floor, midway across the width and `behind` metres from the back wall:
// width 4, depth 5 and behind 1 give x from -2 to 2 and z from -1 to 4.
RoomBox boxOf(const SimulatedRoom& room) {
    return {-room.width / 2, room.width / 2, -room.behind, room.depth - room.behind, room.height};
}

TrackedPlane wallPlane(Vec3 center, Vec3 normal, Vec3 right, float width, float height) {
    TrackedPlane p;
    p.kind = PlaneKind::Wall;
    p.center = center;
    p.normal = normal;
    p.right = right;
    p.size = {width, height};
    return p;
}
} // namespace

const std::string& HitTestResult::name() const {
    static const std::string kName = "HitTestResult";
    return kName;
}

// Growing a deque at its end leaves references to its elements valid, so the returned anchor can
// be held while more are created.
const PlaneAnchor& PositionalDeviceTracker::createPlaneAnchor(const std::string& name, const HitTestResult& hit) {
    anchors_.push_back({name, hit.position, hit.rotation});
    return anchors_.back();
}

// The hook captures this, so the object must stay at the same address for as long as the engine
// may run it.
ArTracking::ArTracking(Engine& engine) : engine_(engine) {
    engine.addHook(FramePhase::Input, [this] { onFrame(); });
}

ArTracking& ArTracking::current() { return engineLocal<ArTracking>(Engine::current()); }

void ArTracking::start() {
    if (initialized_) return;
    initialized_ = true;
    startFrame_ = engine_.clock().frameCount();
    logInfo("AR: tracking runtime starting");
}

// The owner is kept twice: the Ref tells when the component is gone, while the raw key is only
// compared, never dereferenced. A replaced registration starts undelivered, so its callback runs
// again, from the next frame on.
void ArTracking::registerStartedCallback(Component* owner, const std::string& operation, std::function<void()> callback) {
    unregisterStartedCallback(owner, operation);
    callbacks_.push_back({owner, owner, operation, std::move(callback), engine_.clock().frameCount()});
}

void ArTracking::unregisterStartedCallback(const Component* owner, const std::string& operation) {
    std::erase_if(callbacks_, [&](const Callback& c) { return c.key == owner && c.operation == operation; });
}

void ArTracking::onFrame() {
    const long long now = engine_.clock().frameCount();
    if (initialized_ && !started_ && now > startFrame_) {
        started_ = true;
        logInfo("AR: tracking runtime started");
    }
    std::erase_if(callbacks_, [](const Callback& c) { return !c.owner; });
    if (!started_) return;
    // a callback may register or unregister others: pick the due ones first
    std::vector<std::pair<Ref<Component>, std::function<void()>>> due;
    // Delivered entries stay in the list, so the flag is what keeps a callback from running every
    // frame. An entry registered in frame 10 is due from frame 11.
    for (Callback& c : callbacks_)
        if (!c.delivered && c.frame < now) {
            c.delivered = true;
            due.emplace_back(c.owner, c.fn);
        }
    // Each owner is looked up again here because an earlier callback in this loop may have
    // destroyed it.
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

// The id 0, the upward normal and the right axis are the defaults of TrackedPlane; up() is then
// +z, which is why size.y holds the room's extent along z.
TrackedPlane ArTracking::floorPlane() const {
    const RoomBox b = boxOf(Application::device().room);
    TrackedPlane floor;
    floor.center = {0, 0, (b.z0 + b.z1) / 2};
    floor.size = {b.x1 - b.x0, b.z1 - b.z0};
    return floor;
}

// Each right axis is chosen so that cross(right, normal) points up. The side walls run along z, so
// their width is the room's depth. The ids stay 0 until observe() finds the wall.
void ArTracking::prepareWalls() {
    const RoomBox b = boxOf(Application::device().room);
    const float w = b.x1 - b.x0, d = b.z1 - b.z0, h = b.height, zc = (b.z0 + b.z1) / 2;
    // normals into the room; right as seen by someone in the room facing the wall
    for (const TrackedPlane& p : {wallPlane({0, h / 2, b.z1}, {0, 0, -1}, {1, 0, 0}, w, h),
                                  wallPlane({b.x1, h / 2, zc}, {-1, 0, 0}, {0, 0, -1}, d, h),
                                  wallPlane({0, h / 2, b.z0}, {0, 0, 1}, {-1, 0, 0}, w, h),
                                  wallPlane({b.x0, h / 2, zc}, {1, 0, 0}, {0, 0, 1}, d, h)})
        wallSearch_.push_back({p, std::vector<bool>(kCellsAcross * kCellsUp, false)});
}

void ArTracking::observe(const Camera& camera) {
    if (!isTrackingFloor()) return;
    if (wallSearch_.empty()) prepareWalls();
    const Vec3 eye = camera.transform().position();
    for (WallSearch& wall : wallSearch_) {
        const TrackedPlane& p = wall.plane;
        // a wall is seen from the room only
        if (wall.found || glm::dot(eye - p.center, p.normal) <= 0) continue;
        int seen = 0;
        for (int j = 0; j < kCellsUp; ++j)
            for (int i = 0; i < kCellsAcross; ++i) {
                const size_t cell = size_t(j * kCellsAcross + i);
                // Seen cells stay seen, so views from several frames add up and only the remaining
                // cells need projecting.
                if (!wall.cellsSeen[cell]) {
                    // The sample point is the cell's centre: on a wall 6 m wide, i = 0 gives (0.5
                    // / 12 - 0.5) * 6 = -2.75 m along right.
                    const Vec3 at = p.center + p.right * ((float(i) + 0.5f) / kCellsAcross - 0.5f) * p.size.x +
                                    p.up() * ((float(j) + 0.5f) / kCellsUp - 0.5f) * p.size.y;
                    const Vec3 v = camera.worldToViewportPoint(at);
                    wall.cellsSeen[cell] = v.z > camera.nearClipPlane && glm::length(at - eye) <= kTrackingRange &&
                                           v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
                }
                seen += wall.cellsSeen[cell];
            }
        if (float(seen) < kShareToFind * float(wall.cellsSeen.size())) continue;
        wall.found = true;
        // Ids start at 1 because 0 is the floor. The id must be set before the push, which stores
        // a copy.
        wall.plane.id = int(walls_.size()) + 1;
        walls_.push_back(wall.plane);
        char line[96];
        std::snprintf(line, sizeof line, "AR: wall %d found, %.2f x %.2f m", wall.plane.id, p.size.x, p.size.y);
        logInfo(line);
    }
}

std::vector<TrackedPlane> ArTracking::planes() const {
    std::vector<TrackedPlane> all;
    if (isTrackingFloor()) all.push_back(floorPlane());
    all.insert(all.end(), walls_.begin(), walls_.end());
    return all;
}

// With id 0 and an untracked floor the loop matches nothing, as wall ids start at 1.
std::optional<TrackedPlane> ArTracking::findPlane(int id) const {
    if (id == 0 && isTrackingFloor()) return floorPlane();
    for (const TrackedPlane& w : walls_)
        if (w.id == id) return w;
    return std::nullopt;
}

} // namespace ds
