#include "player/MonkeyInvariants.h"

#include "catalogue/SeriesChoice.h"
#include "flow/FlowApp.h"
#include "host/ShareSheetOverlay.h"
#include "placement/ARManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenVisibility.h"
#include "shell/BackButtonInvoker.h"
#include "shell/PanelManager.h"
#include "shell/enableOnlyOnce.h"

#include <vector>

namespace ds {

namespace {

template <class T> T* firstOf(const Scene& scene) {
    T* found = nullptr;
    scene.forEachObject([&](GameObject& go) {
        if (!found) found = go.getComponent<T>();
    });
    return found;
}

bool shown(const Ref<GameObject>& object) { return object && object->activeInScene(); }

// A copy of the sheet template: an image with a "Title" label and a "Content" child.
bool isSheet(const GameObject& go) {
    const Transform* title = go.transform().find("Title");
    return go.getComponent<Image>() && title && title->gameObject().getComponent<Label>() && go.transform().find("Content");
}

// The sheets in the configurator, only those active in the scene unless asked for all.
std::vector<GameObject*> sheetsIn(const GameObject& configurator, bool includeInactive = false) {
    std::vector<GameObject*> out;
    for (Image* image : configurator.getComponentsInChildren<Image>(includeInactive))
        if (isSheet(image->gameObject())) out.push_back(&image->gameObject());
    return out;
}

// A button the user can see and tap: shown, on the screen, not covered, and taking taps.
bool tappable(const Button& button) {
    return button.isActiveAndEnabled() && button.interactable && screenPresence(button.gameObject()).visible();
}

// The visible, tappable buttons at or below the object.
std::vector<Button*> tappableButtons(GameObject& root) {
    std::vector<Button*> out;
    for (Button* b : root.getComponentsInChildren<Button>())
        if (tappable(*b)) out.push_back(b);
    return out;
}

// (b): some point of the door's drawn parts shows on the screen, in front of the camera and under
// no UI element of the app. The share sheet is the system's, over the app for as long as it is open.
bool doorShows(const Scene& scene, const GameObject& door) {
    const GameObject* shareSheet = scene.findObject(kShareSheetName);
    auto uncovered = [&](Vec2 at) {
        const PointerHit hit = EventSystem::raycastUi(at);
        return !hit || (shareSheet && hit.object->transform().isChildOf(shareSheet->transform()));
    };
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vec2 size(float(Input::current().screenWidth()), float(Input::current().screenHeight()));
    for (const MeshRenderer* r : door.getComponentsInChildren<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const Bounds b = r->worldBounds();
        std::vector<Vec3> points{b.center};
        for (int corner = 0; corner < 8; ++corner)
            points.push_back(b.center + b.extents * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1));
        for (const Vec3& p : points) {
            const Vec3 s = camera->worldToScreenPoint(p);
            const Vec2 at(s);
            if (s.z > 0 && at.x >= 0 && at.y >= 0 && at.x <= size.x && at.y <= size.y && uncovered(at)) return true;
        }
    }
    return false;
}

// The panel of a panel manager that holds the object: the screen it is on.
GameObject* screenOf(const Scene& scene, const GameObject& object) {
    GameObject* out = nullptr;
    scene.forEachObject([&](GameObject& go) {
        if (const PanelManager* m = go.getComponent<PanelManager>(); m && !out)
            for (const Ref<Transform>& panel : m->panels)
                if (panel && object.transform().isChildOf(*panel)) out = &panel->gameObject();
    });
    return out;
}

// (e) for one kind of the room's controls: one of them is tappable, or an overlay covers one and
// offers a tappable control of its own (the help's "Begrepen", the share sheet's "Sluiten").
std::string wayOut(const std::vector<Button*>& controls, const std::string& what, const GameObject& room) {
    for (const Button* b : controls) {
        const ScreenPresence presence = screenPresence(b->gameObject());
        if (presence.visible() && b->interactable) return {};
        if (presence.state != Visibility::Covered || !presence.coveredBy) continue;
        for (Transform* over = &presence.coveredBy->transform(); over && over != &room.transform(); over = over->parent())
            if (!tappableButtons(over->gameObject()).empty()) return {};
    }
    return "(e) the room offers no " + what + ": no visible, tappable button";
}

} // namespace

std::string MainInvariants::missingParts(const Scene& scene) {
    const SeriesChoice* choice = firstOf<SeriesChoice>(scene);
    const ARManager* ar = firstOf<ARManager>(scene);
    if (!choice || !choice->kiesSerie || !choice->productKeuze) return "no SeriesChoice with its series sheet and configurator";
    if (!ar || !ar->doorObject || !ar->ARMenuGUI || !ar->LSARMenuGUI) return "no ARManager with its door and placement menus";
    if (!screenOf(scene, *ar->ARMenuGUI)) return "no panel manager shows the room that holds the placement menus";
    if (sheetsIn(*choice->productKeuze, true).empty()) return "no sheet (a copy of templates/Panel.json) in the configurator";
    return {};
}

void MainInvariants::findParts(const Scene& scene) const {
    if (choice_ && ar_) return;
    choice_ = firstOf<SeriesChoice>(scene);
    ar_ = firstOf<ARManager>(scene);
    room_ = ar_ && ar_->ARMenuGUI ? screenOf(scene, *ar_->ARMenuGUI) : nullptr;
}

void MainInvariants::actionBegins(const Scene& scene, bool backPress) {
    findParts(scene);
    mayQuit_ = backPress && choice_ && shown(choice_->kiesSerie);
}

std::string MainInvariants::afterFrame(FlowApp& app) const {
    if (app.hasQuit() && !mayQuit_) return "(d) the app quit, though no back press began on the series sheet";
    return {};
}

std::string MainInvariants::afterAction(FlowApp& app) const {
    if (app.hasQuit()) return {};
    const Scene& scene = app.scene();
    findParts(scene);
    const SeriesChoice* choice = choice_.get();
    const ARManager* ar = ar_.get();
    if (!choice || !choice->productKeuze || !ar || !ar->doorObject) return "the scene lost its SeriesChoice or ARManager";

    const std::vector<GameObject*> sheets = sheetsIn(*choice->productKeuze);
    if (sheets.size() > 1) {
        std::string names;
        for (const GameObject* s : sheets) names += (names.empty() ? "" : ", ") + objectPath(*s);
        return "(a) " + std::to_string(sheets.size()) + " sheets are shown: " + names;
    }
    if (!sheets.empty()) {
        const GameObject& door = ar->doorObject->gameObject();
        if (!door.activeInScene()) return "(b) " + objectPath(*sheets[0]) + " is shown, the door " + objectPath(door) + " is not active";
        if (!doorShows(scene, door)) return "(b) " + objectPath(*sheets[0]) + " is shown, no part of the door " + objectPath(door) + " shows in the 3D view";
    }

    GameObject* room = room_.get();
    if (room && room->activeInScene()) {
        std::vector<Button*> back, on;
        for (Button* b : room->getComponentsInChildren<Button>())
            if (b->getComponent<BackButtonInvoker>()) back.push_back(b);
        for (const Ref<GameObject>& menu : {ar->ARMenuGUI, ar->LSARMenuGUI})
            if (shown(menu))
                for (Button* b : menu->getComponentsInChildren<Button>()) on.push_back(b);
        if (std::string breach = wayOut(back, "way back", *room); !breach.empty()) return breach;
        if (std::string breach = wayOut(on, "way on (in the placement menu)", *room); !breach.empty()) return breach;
    }
    return {};
}

} // namespace ds
