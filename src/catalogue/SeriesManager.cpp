/*
 * Holds the registered series, knows which one is current, and builds the list of door tiles for
 * it. Series add themselves through addSerie; init then picks the first one to show. Every series
 * change runs through activateSerie, which switches the series objects, replaces the tiles and
 * announces the change to the labels. Door steps are passed to the current series and leave the
 * tiles alone. The tiles are copies of two templates, which canMakeTiles must have approved before
 * makeTile runs.
 */
#include "catalogue/SeriesManager.h"

#include "catalogue/BeslagPositioner.h"
#include "catalogue/DoorItemChoice.h"
#include "catalogue/EventManager.h"
#include "catalogue/Product.h"
#include "catalogue/ProductInfo.h"
#include "catalogue/Serie.h"
#include "catalogue/TileGrid.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/WrapAround.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ds {
namespace {

// What the tile templates lack to make a tile, empty when they are complete.
std::string tileTemplateProblem(const GameObject& tile, const GameObject& picture) {
    // Starts each message about the tile and is also handed to tilePartsProblem. makeTile uses the
    // parts tested here without checking them again, so a new part it relies on needs a test here
    // too.
    const std::string where = "door tile template '" + tile.name() + "' ";
    const DoorItemChoice* choice = tile.getComponent<DoorItemChoice>();
    if (!choice) return where + "has no DoorItemChoice on its root";
    if (!choice->productInfoLabel) return where + "has no text label in " + qualifiedFieldName(*choice, &DoorItemChoice::productInfoLabel);
    if (std::string parts = tilePartsProblem(tile, where); !parts.empty()) return parts;
    if (!picture.getComponent<Image>()) return "door picture template '" + picture.name() + "' has no Image";
    return {};
}

} // namespace

void SeriesManager::addSerie(Serie* serie) {
    if (!serie) return;
    // Registration order matters: nextSerie and previousSerie follow it, and init falls back to
    // the first entry.
    series.push_back(serie);
    serie->transform().setParent(&transform(), true);
}

Serie* SeriesManager::getCurrentSerie() const { return currentSerie.get(); }

Product* SeriesManager::getCurrentProduct() const { return currentSerie ? currentSerie->getCurentProduct() : nullptr; }

// Compares scene-object names, while activateSerie(name) compares seriesName. A series on object
// "A" with seriesName "B" is found here as "A" and there as "B". The first match in registration
// order wins.
Serie* SeriesManager::getSerie(const std::string& serieName) const {
    for (const Ref<Serie>& s : series)
        if (s && s->gameObject().name() == serieName) return s.get();
    return nullptr;
}

int SeriesManager::getSerieIndex(const Serie* serie) const { return positionIn(series, serie); }

// Shows one series and rebuilds everything that depends on it. When serie is none or not
// registered, all registered series are switched off, currentSerie keeps its value, and the list
// is rebuilt for that one.
void SeriesManager::activateSerie(const Ref<Serie>& serie) {
    const Ref<Serie> chosen = serie; // the argument may alias a field changed below
    const std::vector<Ref<Serie>> registered = series; // showing a series may register others
    for (const Ref<Serie>& s : registered) {
        if (!s) continue;
        const bool isChosen = s == chosen.get();
        s->gameObject().setActive(isChosen);
        if (isChosen) currentSerie = s;
    }

    // The old tiles go before new ones are made; otherwise the doors of two series would stand in
    // the same container.
    if (requireSet(*this, &SeriesManager::doorChoicesContainer))
        for (Transform* tile : doorChoicesContainer->transform().children()) destroy(tile->gameObject());

    // with no current series (start-up named none) there is no list to build
    Serie* current = currentSerie.get();
    // Adopting comes before sorting, so the first active door is looked for in the list's order
    // before this sort. Both come after the series was shown, since showing it can create doors
    // that register themselves.
    if (current) current->adoptShownProduct();
    if (current) current->sortProducts();
    x = 0;
    y = 0;
    if (current) {
        // A copy, because a door that registers while tiles are being made would append to
        // products and could invalidate the loop.
        const std::vector<Ref<Product>> doors = current->products;
        // the templates are checked once, before the first tile is copied; when the list cannot be
        // built, nothing after it runs
        if (std::any_of(doors.begin(), doors.end(), [](const Ref<Product>& d) { return bool(d); }) && !canMakeTiles()) return;
        for (const Ref<Product>& door : doors)
            if (door) makeTile(door);
    }

    if (requireSet(*this, &SeriesManager::draaiBeslagPositioner)) draaiBeslagPositioner->checkBeslagPosition();

    // Sent once the series, its door and its tiles are in place, because listeners read them back
    // from this manager. They are sent without a current series as well; the name labels then keep
    // their text.
    EventManager::trigger("SerieChanged");
    EventManager::trigger("ProductChanged");
}

// Looks the series up by seriesName, first match first. An unknown name passes an empty reference
// on, with the effect described at the other overload.
void SeriesManager::activateSerie(const std::string& serieName) {
    Ref<Serie> found;
    for (const Ref<Serie>& s : series)
        if (s && s->seriesName == serieName) {
            found = s;
            break;
        }
    activateSerie(found);
}

void SeriesManager::nextSerie() { stepSerie(1); }
void SeriesManager::previousSerie() { stepSerie(-1); }

void SeriesManager::stepSerie(int step) {
    // With four series and the last one current (index 3), a step of 1 leads to index 0.
    const Ref<Serie>* next = wrapAround(series, getSerieIndex(currentSerie.get()), step);
    if (!next) return;
    // Copied because next points into series, which may grow while the chosen series is being
    // shown.
    const Ref<Serie> chosen = *next;
    currentSerie = chosen;
    activateSerie(chosen);
}

// The series announces ProductChanged itself; the tile list stays, since it holds all doors of the
// series whichever is current.
void SeriesManager::nextDoor() {
    if (Serie* s = currentSerie.get()) s->nextDoor();
}

void SeriesManager::previousDoor() {
    if (Serie* s = currentSerie.get()) s->previousDoor();
}

void SeriesManager::showProduct(const Ref<Product>& door) {
    setActiveRef(*this, &SeriesManager::kiesDeur, false);
    if (!requireSet(*this, &SeriesManager::productInfo)) return;
    // Switched on before it is filled, so nothing the panel does on becoming active can overwrite
    // the door's data.
    productInfo->gameObject().setActive(true);
    productInfo->showProduct(door);
}

// Adds one tile to the present list and tells whether it did. The door is not added to a series,
// so the tile disappears at the next activateSerie unless the current series lists that door.
bool SeriesManager::makeChoiceItem(const Ref<Product>& product) {
    if (!product || !canMakeTiles()) return false;
    makeTile(product);
    return true;
}

bool SeriesManager::canMakeTiles() {
    // Stops at the first missing reference, so one is reported at a time; the template check below
    // needs both templates to be set.
    if (!requireSet(*this, &SeriesManager::doorChoiceItemTemplate) ||
        !requireSet(*this, &SeriesManager::doorChoiceRenderItemTemplate) ||
        !requireSet(*this, &SeriesManager::doorChoicesContainer))
        return false;
    if (std::string problem = tileTemplateProblem(*doorChoiceItemTemplate, *doorChoiceRenderItemTemplate);
        !problem.empty()) {
        logError("Cannot build a door tile: " + problem, this);
        return false;
    }
    return true;
}

// Requires a door that is set and a canMakeTiles that returned true, as the templates, the
// container and the parts of the copy are used unchecked.
void SeriesManager::makeTile(const Ref<Product>& product) {
    GameObject* tile = placeTile({itemWidth, itemHeight, numItemsHorizontal}, *doorChoiceItemTemplate,
                                 doorChoicesContainer->transform(), x, y);
    DoorItemChoice* choice = tile->getComponent<DoorItemChoice>();
    // These references are optional on the manager and are handed on as they are, set or not.
    choice->LSARCamera = LSARCamera;
    choice->LSARMenu = LSARMenu;
    choice->productKeuze = productKeuze;
    choice->kiesDeur = kiesDeur;
    choice->seriesManager = this;

    // Switched on after the references above are in, so code that runs on activation can already
    // read them.
    tile->setActive(true);

    GameObject* picture = placePreview(*doorChoiceRenderItemTemplate, *tilePreviewParent(*tile), *tile);
    picture->getComponent<Image>()->sprite = product->thumbnail;
    // Scale is relative to the parent, so 1 makes the picture follow the scale of the tile part it
    // hangs in.
    picture->transform().setLocalScale(Vec3(1));

    tileNameLabel(*tile)->text = product->friendlyName();

    choice->door = product;
    choice->seriesManager = this;
    // Links door and tile both ways. The door's side is overwritten at each rebuild, so it refers
    // to the tile made last.
    product->doorItemChoice = choice;
}

// Chooses the starting series and puts the screens in their opening state. The series must have
// registered by now, or no name can match. With "A" and "B" registered and initialSerie "C", the
// mismatch is logged and "A" is shown. A series that is already current is kept, and just the
// screens are reset.
void SeriesManager::init() {
    if (!currentSerie) {
        Serie* initial = getSerie(initialSerie);
        if (!initial && !initialSerie.empty() && !series.empty() && series.front()) {
            // a name that matches nothing would leave every series' first door standing in one
            // spot: the first series is shown instead (empty asks for no series at start)
            initial = series.front().get();
            logError(std::string(fieldName(*this, &SeriesManager::initialSerie)) + " '" + initialSerie +
                         "' is not a registered serie; starting with '" + initial->gameObject().name() + "'",
                     this);
        } else if (!initial) {
            logError(std::string(fieldName(*this, &SeriesManager::initialSerie)) + " '" + initialSerie + "' is not a registered serie; no door list is shown", this);
        }
        if (initial) {
            currentSerie = initial;
            // Passes the field itself, which activateSerie copies before changing it.
            activateSerie(currentSerie);
        }
    }
    // Comes after the list is built, so the tiles are ready but hidden behind the series choice.
    setActiveRef(*this, &SeriesManager::kiesSerie, true);
    setActiveRef(*this, &SeriesManager::kiesDeur, false);
    if (requireSet(*this, &SeriesManager::productInfo)) productInfo->gameObject().setActive(false);
}

// activateSerie is overloaded, so the cast selects the version that takes a name; that is the one
// callable as an operation.
void registerSeriesManager(TypeRegistry& r) {
    r.add<SeriesManager>("SeriesManager")
        .field("initialSerie", &SeriesManager::initialSerie)
        .field("doorChoiceItemTemplate", &SeriesManager::doorChoiceItemTemplate, Required)
        .field("doorChoiceRenderItemTemplate", &SeriesManager::doorChoiceRenderItemTemplate, Required)
        .field("doorChoicesContainer", &SeriesManager::doorChoicesContainer, Required)
        .field("itemHeight", &SeriesManager::itemHeight)
        .field("itemWidth", &SeriesManager::itemWidth)
        .field("numItemsHorizontal", &SeriesManager::numItemsHorizontal)
        .field("LSARCamera", &SeriesManager::LSARCamera)
        .field("LSARMenu", &SeriesManager::LSARMenu)
        .field("productKeuze", &SeriesManager::productKeuze)
        .field("kiesSerie", &SeriesManager::kiesSerie, Required)
        .field("kiesDeur", &SeriesManager::kiesDeur, Required)
        .field("productInfo", &SeriesManager::productInfo, Required)
        .field("draaiBeslagPositioner", &SeriesManager::draaiBeslagPositioner, Required)
        .operation("activateSerie", static_cast<void (SeriesManager::*)(const std::string&)>(&SeriesManager::activateSerie))
        .operation("nextSerie", &SeriesManager::nextSerie)
        .operation("previousSerie", &SeriesManager::previousSerie)
        .operation("nextDoor", &SeriesManager::nextDoor)
        .operation("previousDoor", &SeriesManager::previousDoor)
        .operation("showProduct", &SeriesManager::showProduct)
        .operation("makeChoiceItem", &SeriesManager::makeChoiceItem);
}

} // namespace ds
