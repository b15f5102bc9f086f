/*
 * Keeps the hardware items in registration order, decides which of them fit the current door and
 * fills the tile grids with those that do. Changing the current item by reference, by name, by
 * stepping or by replacement ends in showOnly, which toggles the items, then moves the
 * positioners, then triggers BeslagChanged. Listing a finish starts in activateAfwerking, which
 * empties one grid, resets the counters and calls makeChoiceItem for each item of that finish.
 * Items have to pass through addBeslag before either path can reach them.
 */
#include "options/BeslagManager.h"

#include "catalogue/BeslagPositioner.h"
#include "catalogue/EventManager.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "catalogue/TileGrid.h"
#include "options/Beslag.h"
#include "options/BeslagItemChoice.h"
#include "options/SchuifSysteem.h"
#include "options/optieKeuzeManager.h"
#include "options/schuifsysteemManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/WrapAround.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/ChoiceMark.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ds {
namespace {

constexpr const char* kPreviewHolder = "mesh";

// Null when the tile has no preview parent or that parent has no "mesh" child. makeChoiceItem
// dereferences the result unchecked, relying on tileTemplateProblem having tested the template
// beforehand.
Transform* previewHolderOf(const GameObject& tile) {
    Transform* preview = tilePreviewParent(tile);
    return preview ? preview->find(kPreviewHolder) : nullptr;
}

// What the templates lack to make a hardware tile, empty when they are complete.
std::string tileTemplateProblem(const GameObject& tile, const GameObject& preview) {
    const std::string where = "hardware tile template '" + tile.name() + "' ";
    if (!tile.getComponent<BeslagItemChoice>()) return where + "has no BeslagItemChoice on its root";
    if (std::string parts = tilePartsProblem(tile, where); !parts.empty()) return parts;
    if (!previewHolderOf(tile)) return where + "has no child \"mesh\" under \"voorbeeld\"";
    if (!preview.getComponent<MeshRenderer>()) return "hardware preview template '" + preview.name() + "' has no MeshRenderer";
    return {};
}

} // namespace

// The entries are member pointers, not values, so one static table serves any instance:
// this->*grid.row is the row counter of the manager at hand. This lets the same code fill both
// grids. Column width, column count and preview template are not in the table because the grids
// share them.
const BeslagManager::Grid BeslagManager::turningGrid{&BeslagManager::beslagChoiceItemTemplate,
                                                     &BeslagManager::beslagChoicesContainer, &BeslagManager::x,
                                                     &BeslagManager::y, &BeslagManager::itemHeight};
const BeslagManager::Grid BeslagManager::slidingGrid{&BeslagManager::slidingBeslagChoiceItemTemplate,
                                                     &BeslagManager::slidingBeslagChoicesContainer, &BeslagManager::sx,
                                                     &BeslagManager::sy, &BeslagManager::slidingItemHeight};

BeslagManager::BeslagManager() { listenWhileEnabled(*this, ChangeEvent::SerieChanged, &BeslagManager::replaceIncompatibleBeslag); }

BeslagManager* BeslagManager::getInstance() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->scene().findFirstComponent<BeslagManager>() : nullptr;
}

Beslag* BeslagManager::getCurrentBeslag() const { return currentBeslag.get(); }

// A null item is skipped and still answers true.
bool BeslagManager::addBeslag(Beslag* beslag) {
    if (!beslag) return true;
    beslagen.push_back(beslag);
    // The name is compared only here, at registration, so initialBeslag must be set before the
    // items arrive. If two items carry that name, both are shown and the later one is current.
    const bool initial = beslag->gameObject().name() == initialBeslag;
    beslag->gameObject().setActive(initial);
    if (initial) currentBeslag = beslag;
    return true;
}

const Serie* BeslagManager::currentSerie() const {
    if (!optieKeuzeMngr || !optieKeuzeMngr->seriesManager) return nullptr;
    return optieKeuzeMngr->seriesManager->getCurrentSerie();
}

bool BeslagManager::slidingDoorChosen() const {
    return optieKeuzeMngr && optieKeuzeMngr->getIsSlidingDoorChosen();
}

bool BeslagManager::stainlessSystemActive() const {
    if (!_schuifsysteemManager) return false;
    const Ref<SchuifSysteem>& active = _schuifsysteemManager->activeSchuifSysteem;
    return active && active->isRVS;
}

// An item has to pass every rule in turn; the opening type decides last. The result depends on the
// series, the sliding flag and the active sliding system at the time of the call, so it must be
// asked again after any of them changes.
bool BeslagManager::isCompatibleWithCurrentSerie(const Beslag& beslag) const {
    const Serie* serie = currentSerie();
    // Without the test on serie, an unset vesperSerie or vesper2Serie would equal a missing
    // current series and its rule would apply by accident.
    const auto is = [serie](const Ref<Serie>& s) { return serie && s == serie; };
    if (is(vesperSerie) && !beslag.isVesperCompatible) return false;
    if (is(vesper2Serie) && !beslag.isVesper2Compatible) return false;
    // Unlike the Vesper rule, this one works both ways: items flagged for Vesper 2 are refused
    // under any other series and also without one. An item with both flags set passes the first
    // test under vesperSerie but is turned down here.
    if (!is(vesper2Serie) && beslag.isVesper2Compatible) return false;
    if (stainlessSystemActive() && beslag.materiaalAfwerking != BeslagMateriaal::roestVastStaal) return false;
    return slidingDoorChosen() ? beslag.isSlidingDoorCompatible : beslag.isRotatingDoorCompatible;
}

// Uses the same finish and fit tests as activateAfwerking, so a finish that answers true here has
// at least one item to list there.
bool BeslagManager::containsCompatibleBeslag(BeslagMateriaal finish) const {
    for (const Ref<Beslag>& b : beslagen)
        if (b && b->materiaalAfwerking == finish && isCompatibleWithCurrentSerie(*b)) return true;
    return false;
}

// A price of zero counts as unpriced; one priced item that fits is enough.
bool BeslagManager::hasPricedItemForCurrentSerie() const {
    for (const Ref<Beslag>& b : beslagen)
        if (b && b->price > 0 && isCompatibleWithCurrentSerie(*b)) return true;
    return false;
}

// Since 0 is also the position of the first item, the result alone cannot tell that item from an
// unregistered one.
std::int32_t BeslagManager::getBeslagIndex(const Beslag* beslag) const { return positionIn(beslagen, beslag); }

Beslag* BeslagManager::getBeslag(const std::string& beslagName) const {
    for (const Ref<Beslag>& b : beslagen)
        if (b && b->gameObject().name() == beslagName) return b.get();
    return nullptr;
}

// Sets each item's active flag from the predicate. If several items match, all of them are shown
// and the last one becomes current; if none matches, all are hidden and currentBeslag keeps its
// old value.
void BeslagManager::showOnly(const std::function<bool(const Beslag&)>& chosen) {
    const std::vector<Ref<Beslag>> items = beslagen; // showing an object may create, and register, items below it
    for (const Ref<Beslag>& b : items) {
        if (!b) continue;
        const bool isChosen = chosen(*b);
        b->gameObject().setActive(isChosen);
        if (isChosen) currentBeslag = b;
    }
    // The positioners run after the loop, when the active flags and currentBeslag have their new
    // values. A missing positioner is passed over without holding back the other one or the event,
    // which goes out last.
    if (requireSet(*this, &BeslagManager::draaiBeslagPositioner)) draaiBeslagPositioner->checkBeslagPosition();
    if (requireSet(*this, &BeslagManager::schuifBeslagPositioner)) schuifBeslagPositioner->checkBeslagPosition();
    EventManager::trigger("BeslagChanged");
}

void BeslagManager::activateBeslag(const Ref<Beslag>& beslag) {
    const Ref<Beslag> chosen = beslag; // the argument may alias currentBeslag
    // Compares identity, not names, so a namesake stays hidden. A null reference matches nothing
    // and therefore hides every item.
    showOnly([&chosen](const Beslag& b) { return chosen == &b; });
}

void BeslagManager::activateBeslag(const std::string& beslagName) {
    showOnly([&beslagName](const Beslag& b) { return b.gameObject().name() == beslagName; });
}

void BeslagManager::activateDefaultNonSlidingBeslag() { activateBeslag(initialBeslag); }

void BeslagManager::replaceIncompatibleBeslag() {
    // without a current item there is nothing on the door to replace
    if (!currentBeslag || isCompatibleWithCurrentSerie(*currentBeslag)) return;
    const Serie* serie = currentSerie();
    // The cast gives null for an unset default as well as for one that is not a Beslag; both then
    // take the same fallback as a default that does not fit.
    Ref<Beslag> replacement = serie ? dynamic_cast<Beslag*>(serie->defaultBeslag.get()) : nullptr;
    if (!replacement || !isCompatibleWithCurrentSerie(*replacement)) {
        replacement = {};
        for (const Ref<Beslag>& b : beslagen)
            if (b && isCompatibleWithCurrentSerie(*b)) {
                // Only remembered here and activated after the loop: showing an item may register
                // others, which would change beslagen while it is being walked.
                replacement = b;
                break;
            }
    }
    // If nothing fits, the current item stays on the door although it is incompatible.
    if (replacement) activateBeslag(replacement);
}

void BeslagManager::nextBeslag() { stepBeslag(1); }
void BeslagManager::previousBeslag() { stepBeslag(-1); }

// Walks the registration order without asking whether an item fits. With three items, a step of 1
// from index 2 leads to index 0, and a step of -1 from index 0 leads to index 2.
void BeslagManager::stepBeslag(int step) {
    const Ref<Beslag>* next = wrapAround(beslagen, getBeslagIndex(currentBeslag.get()), step);
    if (!next) return;
    // Copied because next points into beslagen, which may reallocate when activation registers
    // further items.
    const Ref<Beslag> chosen = *next;
    currentBeslag = chosen;
    activateBeslag(chosen);
}

void BeslagManager::activateAllBeslag() {
    // A copy for the same reason as in showOnly. No event is triggered here, so listeners to
    // BeslagChanged do not hear of it.
    const std::vector<Ref<Beslag>> items = beslagen;
    for (const Ref<Beslag>& b : items)
        if (b) b->gameObject().setActive(true);
}

bool BeslagManager::canBuildTiles(const Grid& grid) const {
    // These checks must come first, as the template check below dereferences both templates.
    // activateAfwerking calls this before it touches the old list, and makeChoiceItem calls it
    // again because it can also be run on its own.
    if (!requireSet(*this, grid.tileTemplate) || !requireSet(*this, &BeslagManager::beslagCloiceRenderItemTemplate) ||
        !requireSet(*this, grid.container))
        return false;
    if (std::string problem = tileTemplateProblem(*(this->*grid.tileTemplate), *beslagCloiceRenderItemTemplate);
        !problem.empty()) {
        logError("Cannot build a hardware tile: " + problem, this);
        return false;
    }
    return true;
}

void BeslagManager::makeChoiceItem(const Ref<Beslag>& beslag) {
    if (!beslag) return;
    const Beslag& item = *beslag;
    const bool sliding = slidingDoorChosen();
    if (!(sliding ? item.isSlidingDoorCompatible : item.isRotatingDoorCompatible)) return;
    if (!isCompatibleWithCurrentSerie(item)) return;
    const Grid& grid = sliding ? slidingGrid : turningGrid;
    if (!canBuildTiles(grid)) return;

    // The tile goes to the grid's current column and row. fitContainer has to follow, since it
    // computes the height from the row counter as it stands after placing.
    GameObject* tile = placeTile({itemWidth, this->*grid.rowHeight, numItemsHorizontal}, *(this->*grid.tileTemplate),
                                 (this->*grid.container)->transform(), this->*grid.column, this->*grid.row);
    fitContainer(grid);

    // Both this holder and the MeshRenderer on the next line are used without a null test;
    // canBuildTiles has already found them on the templates.
    GameObject* preview = placePreview(*beslagCloiceRenderItemTemplate, *previewHolderOf(*tile), *tile);
    MeshRenderer* drawn = preview->getComponent<MeshRenderer>();
    if (const MeshRenderer* own = item.getComponent<MeshRenderer>()) {
        drawn->mesh = own->mesh;
        drawn->materials = own->materials;
    } else {
        // An item without a mesh of its own gets an empty preview; otherwise the mesh of the
        // preview template would appear in its tile.
        drawn->mesh = nullptr;
        drawn->materials.clear();
    }
    preview->transform().setLocalRotation(item.transform().localRotation());
    // guiSize adapts the item's own scale to the tile: a scale of 2 with a guiSize of 0.5 gives 1.
    preview->transform().setLocalScale(item.transform().localScale() * item.guiSize);

    tileNameLabel(*tile)->text = item.friendlyName();

    BeslagItemChoice* choice = tile->getComponent<BeslagItemChoice>();
    choice->beslag = beslag;
    choice->beslagManager = this;
    // The item keeps a link to one tile only, so building another tile for it replaces the earlier
    // link.
    beslag->beslagItemChoice = choice;
    // The mark is optional: without a ChoiceMark the tile of the current item is listed unmarked.
    if (beslag == currentBeslag.get())
        if (ChoiceMark* mark = tile->getComponent<ChoiceMark>()) mark->choose();
}

// Container and its parent take the height of the completed rows.
void BeslagManager::fitContainer(const Grid& grid) {
    GameObject& container = *(this->*grid.container);
    auto* rect = dynamic_cast<RectTransform*>(&container.transform());
    if (!rect) {
        logWarning(qualifiedFieldName(*this, grid.container) + " '" + container.name() + "' is not a rectangle layout; its height stays", this);
        return;
    }
    // Only the height changes: 3 rows at a pitch of 422 give 1266. The parent receives the same
    // size, so it also takes over the container's width.
    const Vec2 size(rect->sizeDelta().x, (this->*grid.rowHeight) * static_cast<float>(this->*grid.row));
    rect->setSizeDelta(size);
    if (auto* parent = dynamic_cast<RectTransform*>(rect->parent())) parent->setSizeDelta(size);
    else logWarning(qualifiedFieldName(*this, grid.container) + " '" + container.name() + "' has no rectangle layout as parent; the parent's height stays", this);
}

void BeslagManager::activateAfwerking(BeslagMateriaal finish) {
    const Grid& grid = slidingDoorChosen() ? slidingGrid : turningGrid;
    if (!canBuildTiles(grid)) return; // nothing can be listed: the old list stays

    // the other opening type's grid keeps its tiles, out of sight and out of reach
    const Grid& other = &grid == &slidingGrid ? turningGrid : slidingGrid;
    // If both fields name the same container, it is not hidden here only to be shown again on the
    // next line.
    if (this->*other.container && this->*other.container != this->*grid.container) (this->*other.container)->setActive(false);
    (this->*grid.container)->setActive(true);

    for (Transform* tile : (this->*grid.container)->transform().children()) destroy(tile->gameObject());
    // Must happen before the loop, because makeChoiceItem places each tile at these counters;
    // otherwise the new tiles would continue below the rows of the destroyed ones.
    x = y = sx = sy = 0;
    const std::vector<Ref<Beslag>> items = beslagen;
    for (const Ref<Beslag>& b : items)
        if (b && b->materiaalAfwerking == finish) makeChoiceItem(b);

    // Triggered once the list is complete. BeslagChanged goes out too, although the current item
    // is the same as before.
    EventManager::trigger("AfwerkingChanged");
    EventManager::trigger("BeslagChanged");
}

// activateBeslag is overloaded, so its entry needs the cast to select the version that takes a
// name. The two Vesper series are not marked Required: left unset, they match no series.
void registerBeslagManager(TypeRegistry& r) {
    r.add<BeslagManager>("BeslagManager")
        .field("initialBeslag", &BeslagManager::initialBeslag)
        .field("beslagChoiceItemTemplate", &BeslagManager::beslagChoiceItemTemplate, Required)
        .field("beslagCloiceRenderItemTemplate", &BeslagManager::beslagCloiceRenderItemTemplate, Required)
        .field("slidingBeslagChoiceItemTemplate", &BeslagManager::slidingBeslagChoiceItemTemplate, Required)
        .field("beslagChoicesContainer", &BeslagManager::beslagChoicesContainer, Required)
        .field("slidingBeslagChoicesContainer", &BeslagManager::slidingBeslagChoicesContainer, Required)
        .field("optieKeuzeMngr", &BeslagManager::optieKeuzeMngr, Required)
        .field("_schuifsysteemManager", &BeslagManager::_schuifsysteemManager, Required)
        .field("draaiBeslagPositioner", &BeslagManager::draaiBeslagPositioner, Required)
        .field("schuifBeslagPositioner", &BeslagManager::schuifBeslagPositioner, Required)
        .field("vesperSerie", &BeslagManager::vesperSerie)
        .field("vesper2Serie", &BeslagManager::vesper2Serie)
        .field("itemHeight", &BeslagManager::itemHeight)
        .field("slidingItemHeight", &BeslagManager::slidingItemHeight)
        .field("itemWidth", &BeslagManager::itemWidth)
        .field("numItemsHorizontal", &BeslagManager::numItemsHorizontal)
        .operation("activateBeslag", static_cast<void (BeslagManager::*)(const std::string&)>(&BeslagManager::activateBeslag))
        .operation("activateDefaultNonSlidingBeslag", &BeslagManager::activateDefaultNonSlidingBeslag)
        .operation("replaceIncompatibleBeslag", &BeslagManager::replaceIncompatibleBeslag)
        .operation("nextBeslag", &BeslagManager::nextBeslag)
        .operation("previousBeslag", &BeslagManager::previousBeslag)
        .operation("activateAllBeslag", &BeslagManager::activateAllBeslag)
        .operation("makeChoiceItem", &BeslagManager::makeChoiceItem)
        .operation("activateAfwerking", &BeslagManager::activateAfwerking);
}

} // namespace ds
