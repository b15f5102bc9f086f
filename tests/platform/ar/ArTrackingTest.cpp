/*
 * Checks the tracking runtime that belongs to the current engine: its delayed start, its
 * callbacks, the device tracker and the plane anchors. Calling start() makes the device tracker
 * available at once, but isStarted() and the callbacks wait for a step. Listeners add their label
 * to a shared list when called, which makes both order and repetition visible. Provider and
 * tracker availability are read from the device profile and follow later changes to it.
 */
#include "platform/ar/ArTracking.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

std::vector<std::string> g_calls;

class StartListener : public Component {
public:
    std::string label;
    void listen() {
        // The owner and the name together identify a registration, and unregistering passes the
        // same pair. The lambda captures this, so it must not run once the component has been
        // destroyed.
        ArTracking::current().registerStartedCallback(this, "OnTrackerStarted", [this] { g_calls.push_back(label); });
    }
};

class ArTrackingTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    StartListener* listener(const std::string& label) {
        auto* l = engine.scene().createObject(label)->addComponent<StartListener>();
        l->label = label;
        l->listen();
        return l;
    }
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    ScopedApplication app{{.device = device}};
    Engine engine;
};

TEST_F(ArTrackingTest, StartedCallbacksArriveOnALaterFrameOncePerRegistration) {
    ArTracking& ar = ArTracking::current();
    listener("early");
    StartListener* leaving = listener("unregistered");
    StartListener* destroyed = listener("destroyed");
    ar.unregisterStartedCallback(leaving, "OnTrackerStarted");
    // This listener never unregisters itself; destroying its object has to be enough to keep its
    // callback from running.
    destroy(destroyed->gameObject());
    engine.step();
    EXPECT_TRUE(g_calls.empty()) << "nothing before the start";

    ar.start();
    EXPECT_FALSE(ar.isStarted());
    EXPECT_TRUE(g_calls.empty()) << "never inside start()";
    engine.step();
    EXPECT_TRUE(ar.isStarted());
    EXPECT_EQ(g_calls, std::vector<std::string>{"early"});

    listener("late");
    EXPECT_EQ(g_calls.size(), 1u) << "a late registration waits for the next frame too";
    engine.step();
    // The second step would add another "late" or "early" if callbacks were repeated on each
    // frame.
    engine.step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early", "late"}));
    // Four listeners registered, but the unregistered and the destroyed one no longer count, which
    // leaves "early" and "late". Being called does not remove a registration.
    EXPECT_EQ(ar.startedCallbackCount(), 2u) << "registrations stay until unregistered";
}

TEST_F(ArTrackingTest, DeviceTrackerAndFusionProviderFollowTheProfile) {
    ArTracking& ar = ArTracking::current();
    EXPECT_EQ(ar.positionalDeviceTracker(), nullptr) << "not before the start";
    EXPECT_STREQ(ar.activeFusionProviderName(), "INVALID_OPERATION");
    ar.start();
    ASSERT_NE(ar.positionalDeviceTracker(), nullptr) << "available right after start()";

    const std::vector<std::pair<FusionProvider, const char*>> providers{
        {FusionProvider::PlatformSensorFusion, "PLATFORM_SENSOR_FUSION"},
        {FusionProvider::TrackerSensorFusion, "TRACKER_SENSOR_FUSION"},
        {FusionProvider::VisionOnly, "VISION_ONLY"},
        {FusionProvider::InvalidOperation, "INVALID_OPERATION"}};
    for (auto [provider, name] : providers) {
        // Changed after start() on the same runtime, so a provider remembered from the start would
        // fail here.
        device->fusionProvider = provider;
        EXPECT_EQ(ar.activeFusionProvider(), provider);
        EXPECT_STREQ(ar.activeFusionProviderName(), name);
    }

    device->deviceTracker = false;
    EXPECT_EQ(ar.positionalDeviceTracker(), nullptr);
}

TEST_F(ArTrackingTest, PlaneAnchorsAreKeptInCreationOrder) {
    ArTracking& ar = ArTracking::current();
    ar.start();
    PositionalDeviceTracker* tracker = ar.positionalDeviceTracker();
    ASSERT_NE(tracker, nullptr);
    const PlaneAnchor& first = tracker->createPlaneAnchor("a", HitTestResult({1, 0, 2}, identityRotation()));
    tracker->createPlaneAnchor("b", HitTestResult({-1, 0, 3}, angleAxis(90, {0, 1, 0})));
    ASSERT_EQ(tracker->anchors().size(), 2u);
    // Compares addresses, not values: the reference to the first anchor must survive the creation
    // of the second. Storage that moves its elements as it grows would break this.
    EXPECT_EQ(&first, &tracker->anchors()[0]) << "earlier anchors stay where they are";
    EXPECT_EQ(first.name, "a");
    EXPECT_EQ(tracker->anchors()[1].position, Vec3(-1, 0, 3));
}

TEST(ArTrackingPerEngine, EachEngineHasItsOwnRuntime) {
    Engine first;
    ArTracking::current().start();
    EXPECT_TRUE(ArTracking::current().isInitialized());
    {
        // The newer engine becomes the current one, with a runtime that has not been started. When
        // it goes out of scope, the first engine and its started runtime are current again.
        Engine second;
        EXPECT_FALSE(ArTracking::current().isInitialized());
    }
    EXPECT_TRUE(ArTracking::current().isInitialized());
}

} // namespace
} // namespace ds
