/*
 * Works out where a tap on an object would land and what keeps it from getting there, and finds
 * labels by their text. screenPresence tests in a fixed order, inactive, off screen, covered, and
 * returns at the first that applies, so each later state implies that the earlier ones are ruled
 * out. The event system is therefore asked only about a point that lies on the screen.
 */
#include "platform/ui/ScreenVisibility.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ds {

namespace {

// A tap that reaches the object itself, one of its parents or one of its children reaches it.
bool related(const GameObject& a, const GameObject& b) {
    return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

} // namespace

ScreenPresence screenPresence(const GameObject& object) {
    ScreenPresence out;
    if (!object.activeInScene()) return out;
    const Input& in = Input::current();
    const Rect screen{0, 0, float(in.screenWidth()), float(in.screenHeight())};
    const auto* rect = dynamic_cast<const RectTransform*>(&object.transform());
    bool onScreen = false;
    if (rect) {
        out.point = screenRectOf(*rect).center();
        onScreen = screen.contains(out.point);
        // inside a scroll view only its viewport shows
        if (const Graphic* g = object.getComponent<Graphic>(); g && onScreen)
            if (const auto clip = g->clipRect()) onScreen = clip->width > 0 && clip->height > 0 && clip->contains(out.point);
    } else if (const Camera* camera = Camera::main()) {
        // A point behind the camera can still project to x and y within the screen, so the depth
        // has to be above zero as well.
        const Vec3 p = camera->worldToScreenPoint(object.transform().position());
        out.point = Vec2(p);
        onScreen = p.z > 0 && screen.contains(out.point);
    }
    if (!onScreen) {
        out.state = Visibility::OffScreen;
        return out;
    }
    const PointerHit hit = EventSystem::raycastUi(out.point);
    // For a 3D object any UI element at the point covers it. No hit at all counts as visible, for
    // a rectangle too.
    if (hit && (!rect || !related(*hit.object, object))) {
        out.state = Visibility::Covered;
        out.coveredBy = hit.object;
        return out;
    }
    out.state = Visibility::Visible;
    return out;
}

std::vector<Label*> findLabelsByText(const Scene& scene, std::string_view text) {
    std::vector<Label*> out;
    scene.forEachObject([&](GameObject& go) {
        for (const auto& c : go.components())
            if (auto* label = dynamic_cast<Label*>(c.get()); label && label->text == text) out.push_back(label);
    });
    return out;
}

} // namespace ds
