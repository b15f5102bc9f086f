/*
 * Fits UI trees to the screen and finds the element under a pointer. Enabling a canvas gives the
 * event system a shared raycaster, which calls back here to refresh layouts and to test points.
 * Both paths start from rootCanvases(), which searches the current scene anew on each call, so no
 * list of canvases has to be kept up to date. Hit tests read the rectangles that refreshLayout()
 * placed, so the layout must be refreshed before the raycast.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/events/UiRaycaster.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ds {

namespace {

// The event system's view of the canvases.
class CanvasRaycaster final : public UiRaycaster {
public:
    void refreshLayout() override { Canvas::refreshAll(); }

    PointerHit raycast(Vec2 p) const override {
        const std::vector<Canvas*> canvases = Canvas::rootCanvases();
        // Both lists are in drawing order, so walking them backwards meets the topmost element
        // first, and the first hit hides everything below it.
        for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
            const std::vector<Graphic*> graphics = (*canvas)->graphics();
            for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
                if ((*g)->isHitAt(p)) {
                    PointerHit hit;
                    hit.object = &(*g)->gameObject();
                    hit.isUi = true;
                    return hit;
                }
        }
        return {};
    }
};

} // namespace

void Canvas::onEnable() {
    // Static because the event system is given a pointer to it; every canvas passes the same one.
    static CanvasRaycaster raycaster;
    EventSystem::setUiRaycaster(&raycaster);
    refreshLayout();
}

float Canvas::scaleFactor() const {
    const Input& in = Input::current();
    // A zero or negative reference size would put infinity or NaN into the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float w = std::log2(static_cast<float>(std::max(1, in.screenWidth())) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(std::max(1, in.screenHeight())) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite changes cancel: at match 0.5, twice the width and half the
    // height give w = 1, h = -1 and a scale of 1. With the default reference, a 2160 x 1920 screen
    // gives exp2(0.5), about 1.41.
    return std::exp2(w + (h - w) * match);
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent because getComponentInParent also looks at the object itself
    // and would find this canvas.
    return !parent || !parent->gameObject().getComponentInParent<Canvas>();
}

void Canvas::refreshLayout() {
    if (!isRootCanvas()) return;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) {
        logWarning("UI: a canvas needs a rectangle layout to place its elements", this);
        return;
    }
    const Input& in = Input::current();
    const float scale = scaleFactor();
    const Vec2 screen(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
    if (rt->anchorMin() != rt->anchorMax()) rt->setAnchorMax(rt->anchorMin());
    // The size is in canvas units and the local scale turns it back into pixels: a 540 x 960
    // screen at scale 0.5 gets a size of 1080 x 1920.
    if (rt->sizeDelta() != screen / scale) rt->setSizeDelta(screen / scale);
    rt->setLocalScale(Vec3(scale, scale, 1));
    rt->setRotation(identityRotation());
    // the pivot sits where it would on the screen, so canvas units map straight onto pixels
    rt->setPosition(Vec3(screen * rt->pivot(), 0));
}

// A nested canvas adds its elements at their place in the tree; its own sortingOrder plays no part
// here.
std::vector<Graphic*> Canvas::graphics() const {
    std::vector<Graphic*> out;
    for (Graphic* g : gameObject().getComponentsInChildren<Graphic>(false))
        if (g->isActiveAndEnabled()) out.push_back(g);
    return out;
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    Engine* engine = Engine::currentOrNull();
    if (!engine) return out;
    engine->scene().forEachObject(
        [&](GameObject& go) {
            if (auto* c = go.getComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
        },
        false);
    // The sort must be stable: canvases of equal order stay in scene order, which drawing and hit
    // tests rely on.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::refreshAll() {
    for (Canvas* c : rootCanvases()) c->refreshLayout();
}

void registerCanvas(TypeRegistry& r) {
    r.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace ds
