/*
 * Drives two panels, one for the turning direction and one for the sliding systems, and keeps the
 * opening type and direction that the marks and the branch component read. open() and
 * schuifSystemen() look up the current series on each call to decide what to show and how high the
 * scroll content must be. Choosing is separate from showing: setSlidingDoorChosen() and
 * setNonSlidingDoor() write the flag and setDraaiRichting() the direction, and of these only
 * setSlidingDoorChosen() also closes the panels.
 */
#include "options/optieKeuzeManager.h"

#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "options/schuifsysteemManager.h"
#include "placement/ARManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace ds {
namespace {

// The options sheet's list heights, in reference pixels. The turning-direction list is longer
// when it holds the sliding choices too; the sliding systems show in one of two lists.
constexpr float kDirectionListWithSliding = 2672;
constexpr float kDirectionListTurningOnly = 1315;
constexpr float kVesperSystemList = 1995; // schuifSystemenVesper, shown for a series that slides
constexpr float kAllSystemsList = 3981;   // schuifSystemenAll, shown otherwise

} // namespace

Ref<optieKeuzeManager> optieKeuzeManager::instance;

// Searches the scene on each call and keeps nothing, so the result can change with the scene; it
// is null without a current engine.
optieKeuzeManager* optieKeuzeManager::getInstance() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->scene().findFirstComponent<optieKeuzeManager>() : nullptr;
}

// An unset manager counts as not sliding too: open() then hides the sliding choices and
// schuifSystemen() shows schuifSystemenAll.
bool optieKeuzeManager::currentSerieSlides() const {
    const Serie* serie = seriesManager ? seriesManager->getCurrentSerie() : nullptr;
    return serie && serie->isSlidingDoorCompatible;
}

void optieKeuzeManager::setScrollHeight(Ref<RectTransform> optieKeuzeManager::*content, float height) {
    // The width offset becomes 0 with each call, so one set in the scene does not survive.
    if (requireSet(*this, content)) (this->*content)->setSizeDelta(Vec2(0, height));
}

void optieKeuzeManager::open() {
    gameObject().setActive(true);
    setActiveRef(*this, &optieKeuzeManager::draairichtingObject, true);
    const bool slides = currentSerieSlides();
    for (const Ref<GameObject>& choice : slidingDoorChoises)
        if (choice) choice->setActive(slides);
    // A series that slides gets 2672, with the sliding choices shown above; any other gets 1315,
    // with them hidden.
    setScrollHeight(&optieKeuzeManager::draaiRichtingScrollContent, slides ? kDirectionListWithSliding : kDirectionListTurningOnly);
}

void optieKeuzeManager::draairichting() {
    setActiveRef(*this, &optieKeuzeManager::draairichtingObject, true);
    setActiveRef(*this, &optieKeuzeManager::schuifSystemenObject, false);
}

void optieKeuzeManager::schuifSystemen() {
    setActiveRef(*this, &optieKeuzeManager::draairichtingObject, false);
    setActiveRef(*this, &optieKeuzeManager::schuifSystemenObject, true);
    const bool slides = currentSerieSlides();
    // The height and the list shown must follow the same flag: a series that slides gets 1995 with
    // schuifSystemenVesper, any other 3981 with schuifSystemenAll.
    setScrollHeight(&optieKeuzeManager::schuifSystemenScrollContent, slides ? kVesperSystemList : kAllSystemsList);
    setActiveRef(*this, slides ? &optieKeuzeManager::schuifSystemenAll : &optieKeuzeManager::schuifSystemenVesper, false);
    setActiveRef(*this, slides ? &optieKeuzeManager::schuifSystemenVesper : &optieKeuzeManager::schuifSystemenAll, true);
}

void optieKeuzeManager::close() {
    setActiveRef(*this, &optieKeuzeManager::draairichtingObject, false);
    setActiveRef(*this, &optieKeuzeManager::schuifSystemenObject, false);
}

void optieKeuzeManager::setSlidingDoorChosen(bool isSliding) {
    isSlidingDoorChosen = isSliding;
    close();
}

void optieKeuzeManager::setNonSlidingDoor() {
    // Cleared before the check, so the door counts as non-sliding even when the system manager is
    // unset. The panels stay as they are.
    isSlidingDoorChosen = false;
    if (requireSet(*this, &optieKeuzeManager::schuifSysteemManager)) schuifSysteemManager->deactivateAll();
}

void optieKeuzeManager::setDraaiRichting(const std::string& richting) {
    // Stored before the check, so getDraaiRichting() and the marks follow even when there is no
    // transform to mirror.
    draaiRichting = richting;
    if (requireSet(*this, &optieKeuzeManager::draaiRichtingTransform))
        draaiRichtingTransform->setLocalScale(richting == "links" ? Vec3(1, 1, 1) : Vec3(-1, 1, 1));
}

void registerOptieKeuzeManager(TypeRegistry& r) {
    r.add<optieKeuzeManager>("optieKeuzeManager")
        .field("draairichtingObject", &optieKeuzeManager::draairichtingObject, Required)
        .field("schuifSystemenObject", &optieKeuzeManager::schuifSystemenObject, Required)
        .field("schuifSystemenAll", &optieKeuzeManager::schuifSystemenAll, Required)
        .field("schuifSystemenVesper", &optieKeuzeManager::schuifSystemenVesper, Required)
        .field("draaiRichtingTransform", &optieKeuzeManager::draaiRichtingTransform, Required)
        .field("draaiRichtingScrollContent", &optieKeuzeManager::draaiRichtingScrollContent, Required)
        .field("schuifSystemenScrollContent", &optieKeuzeManager::schuifSystemenScrollContent, Required)
        .field("arManager", &optieKeuzeManager::arManager)
        .field("schuifSysteemManager", &optieKeuzeManager::schuifSysteemManager, Required)
        .field("seriesManager", &optieKeuzeManager::seriesManager, Required)
        .field("slidingDoorChoises", &optieKeuzeManager::slidingDoorChoises)
        .operation("open", &optieKeuzeManager::open)
        .operation("draairichting", &optieKeuzeManager::draairichting)
        .operation("schuifSystemen", &optieKeuzeManager::schuifSystemen)
        .operation("close", &optieKeuzeManager::close)
        .operation("setSlidingDoorChosen", &optieKeuzeManager::setSlidingDoorChosen)
        .operation("setNonSlidingDoor", &optieKeuzeManager::setNonSlidingDoor)
        .operation("setDraaiRichting", &optieKeuzeManager::setDraaiRichting);
}

} // namespace ds
