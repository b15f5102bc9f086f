#pragma once
// The AR runtime's floor finder: a tap on the camera view is hit-tested against the tracked floor
// (the plane y = 0 seen through the AR camera), and on the next frame the bound operation receives
// the result as a `const HitTestResult*`, or null when the tap met no floor (above the horizon, or
// the floor is not tracked). Taps on user-interface elements are not hit-tested.
// While it runs, what its camera sees is looked at for walls (ArTracking::observe). With
// onWallHitTest bound, taps meet the found walls too: a tap whose nearest surface is a found wall
// goes to onWallHitTest, every other result to onInteractiveHitTest as before.
#include "platform/ar/HitTestResult.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflection/Binding.h"

#include <memory>
#include <optional>

namespace ds {

class Camera;
class TypeRegistry;

class FloorFinder : public Component {
public:
    Binding onInteractiveHitTest; // receives the result of each tap; its fixed argument is not used
    Ref<Camera> arCamera;         // the AR camera; the main camera when not set
    Binding onWallHitTest;        // receives the taps that met a found wall; unbound: floor only

    // Where a ray through the screen point meets the floor; none above the horizon. The rotation
    // turns about the vertical only, facing along the ray.
    std::unique_ptr<HitTestResult> hitTest(Vec2 screenPoint) const;
    // The nearest of the floor and the found walls along the ray; a wall counts inside its extent.
    std::unique_ptr<HitTestResult> hitTestPlanes(Vec2 screenPoint) const;
    // Hit-tests the point now (as a tap there would) and hands the result over on the next frame.
    void performHitTest(Vec2 screenPoint);
    // The result of the last hit test; null before the first and when it met no floor.
    const HitTestResult* latestResult() const { return latest_.get(); }

protected:
    void onUpdate() override;
    void onDisable() override;

private:
    void deliver();
    const Camera* camera() const;
    bool wallsWanted() const { return bool(onWallHitTest.target); }
    bool detectTap(Vec2& at);

    std::unique_ptr<HitTestResult> latest_;
    std::optional<long long> pendingSince_; // frame of a hit test not yet handed over
    std::optional<int> tapFinger_;
    Vec2 tapStart_{0, 0};
    bool tapSpoiled_ = false; // moved too far, or a second finger came
};

void registerArTypes(TypeRegistry& r);

} // namespace ds
