#pragma once
// What must hold in the main scene after every action of a monkey run, as a user sees it:
//   (a) at most one sheet is shown;
//   (b) whenever a sheet is shown, the door is active and some of it shows in the 3D view (the
//       system's share sheet over the app hides nothing of it);
//   (c) no error line (the run's log sink judges that one);
//   (d) the app has not quit, unless the action was a back press that began on the series sheet;
//   (e) the room offers a way back and a way on: a visible, tappable button that the back key
//       presses, and one in the placement mode's menu. An overlay over them (the help, the share
//       sheet) offers a visible, tappable control of its own instead.
// The parts are found through the components that manage them, so the checks follow the scene as
// it is rewired: the series sheet and the configurator from SeriesChoice, the door and the
// placement menus from ARManager, the room as the panel holding those menus, the help from
// enableOnlyOnce. A sheet is a copy of templates/Panel.json: an image with a "Title" label and a
// "Content" child, inside the configurator. The parts are looked for once per scene, not per action.
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class ARManager;
class FlowApp;
class GameObject;
class Scene;
class SeriesChoice;

class MainInvariants {
public:
    // What the scene lacks for the checks ("no SeriesChoice ..."); empty when all is there.
    static std::string missingParts(const Scene& scene);

    // Before an action's first frame: whether a back press now begins on the series sheet.
    void actionBegins(const Scene& scene, bool backPress);
    // After any frame: (d). After an action's last frame: (a), (b) and (e). Each returns the first
    // breach as "(x) what the user would see", empty when everything holds.
    std::string afterFrame(FlowApp& app) const;
    std::string afterAction(FlowApp& app) const;

private:
    void findParts(const Scene& scene) const; // again only once those found have gone

    bool mayQuit_ = false; // the action under way is a back press that began on the series sheet
    mutable Ref<SeriesChoice> choice_;
    mutable Ref<ARManager> ar_;
    mutable Ref<GameObject> room_; // the panel that holds the placement menus
};

} // namespace ds
