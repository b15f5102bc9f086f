#pragma once
// The opening-option chooser: opens, switches and closes the turning-direction and sliding-system
// panels, holds the sliding-door flag and the turning direction, and mirrors the door for it.
#include "placement/SlidingChoice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace ds {

class ARManager;
class RectTransform;
class SeriesManager;
class Transform;
class TypeRegistry;
class schuifsysteemManager;

class optieKeuzeManager : public SlidingChoice {
public:
    Ref<GameObject> draairichtingObject;  // the turning-direction panel
    Ref<GameObject> schuifSystemenObject; // the sliding-system panel
    Ref<GameObject> schuifSystemenAll;    // shown for series without sliding doors
    Ref<GameObject> schuifSystemenVesper; // shown for series with sliding doors
    Ref<Transform> draaiRichtingTransform; // mirrored horizontally for the turning direction
    Ref<RectTransform> draaiRichtingScrollContent;
    Ref<RectTransform> schuifSystemenScrollContent;
    static Ref<optieKeuzeManager> instance; // never set: getInstance searches the scene
    Ref<ARManager> arManager;
    Ref<ds::schuifsysteemManager> schuifSysteemManager;
    Ref<SeriesManager> seriesManager;
    std::vector<Ref<GameObject>> slidingDoorChoises; // turning-panel choices that lead to a sliding door

    static optieKeuzeManager* getInstance(); // the first one in the loaded scene, none without
    void open();           // shows the turning-direction panel with the current series' choices
    void draairichting();  // from the sliding-system panel to the turning-direction panel
    void schuifSystemen(); // from the turning-direction panel to the sliding-system panel
    void close();          // hides both panels
    void setSlidingDoorChosen(bool isSliding); // closes both panels; the active sliding system stays
    void setNonSlidingDoor();                  // clears the flag and the sliding system
    bool getSlidingDoorChosen() const override { return isSlidingDoorChosen; }
    bool getIsSlidingDoorChosen() const { return isSlidingDoorChosen; }
    void setDraaiRichting(const std::string& richting); // "links" keeps the door as modelled, all else mirrors it
    const std::string& getDraaiRichting() const { return draaiRichting; } // empty until one is chosen

private:
    // runtime state
    std::string draaiRichting;
    bool isSlidingDoorChosen = false;

    bool currentSerieSlides() const; // false without a current series
    void setScrollHeight(Ref<RectTransform> optieKeuzeManager::*content, float height);
};

void registerOptieKeuzeManager(TypeRegistry& registry);

} // namespace ds
