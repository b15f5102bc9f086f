/*
 * Reads the choices on show from the option managers into one DoorConfiguration and drives the
 * managers from one. capture() and apply() are the two directions; show(), openCode() and
 * restore() reach the managers through apply(). onUpdate() restores once, after which
 * onLateUpdate() has record() compare a fresh capture with stored and save any difference. Choices
 * are identified by the names of their objects, so renaming a door or swatch object cuts it off
 * from configurations stored earlier.
 */
#include "sharing/CurrentConfiguration.h"

#include "catalogue/DoorSizeChoice.h"
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "options/Beslag.h"
#include "options/BeslagManager.h"
#include "options/DoorColor.h"
#include "options/SchuifSysteem.h"
#include "options/colorManager.h"
#include "options/enableAllColors.h"
#include "options/optieKeuzeManager.h"
#include "options/schuifsysteemManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/Culture.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Image.h"
#include "shell/PanelManager.h"
#include "sharing/ConfigurationStore.h"

namespace ds {
namespace {

// The chooser's six systems in its order, with the handler a tap on each calls.
struct SystemChoice {
    // Pointers to members keep the table free of any instance; they are applied to
    // _schuifsysteemManager where it is used.
    Ref<GameObject> schuifsysteemManager::*object;
    void (schuifsysteemManager::*select)();
};
constexpr SystemChoice kSystems[] = {
    {&schuifsysteemManager::Rune, &schuifsysteemManager::runeSelected},
    {&schuifsysteemManager::Sable, &schuifsysteemManager::sableSelected},
    {&schuifsysteemManager::Tarn, &schuifsysteemManager::tarnSelected},
    {&schuifsysteemManager::Wren, &schuifsysteemManager::wrenSelected},
    {&schuifsysteemManager::Yarrow, &schuifsysteemManager::yarrowSelected},
    {&schuifsysteemManager::Cobalt, &schuifsysteemManager::cobaltSelected},
};

// Null becomes an empty name, which is how a capture says that nothing is chosen.
std::string nameOf(const Component* c) { return c ? c->gameObject().name() : std::string(); }
std::string nameOf(const GameObject* o) { return o ? o->name() : std::string(); }

std::string quoted(const char* what, const std::string& name) { return std::string(what) + " \"" + name + "\""; }

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The price is held in cents: 18900 is formatted as 189.00 euros.
std::string priceOf(const Product& door) { return Culture::current().formatCurrency(door.price / 100.0, "EUR"); }

} // namespace

DoorConfiguration CurrentConfiguration::capture() const {
    DoorConfiguration c;
    const Serie* serie = seriesManager ? seriesManager->getCurrentSerie() : nullptr;
    c.serie = nameOf(serie);
    const Product* door = serie ? serie->getCurentProduct() : nullptr;
    c.door = nameOf(door);
    // The ordered size is asked for a particular door, so without one maat keeps its initial
    // value.
    if (door) c.maat = orderedSize(doorSizeChoice.get(), *door);
    c.kleur = nameOf(ColorManager ? ColorManager->activeColor.get() : nullptr);
    c.beslag = nameOf(beslagManager ? beslagManager->getCurrentBeslag() : nullptr);
    if (optieKeuzeMngr) {
        const std::string& richting = optieKeuzeMngr->getDraaiRichting();
        // Narrows the manager's text to two values: empty counts as "links", and whatever is not
        // "links" becomes "rechts".
        c.draairichting = richting.empty() || richting == "links" ? "links" : "rechts";
        c.schuifdeur = optieKeuzeMngr->getIsSlidingDoorChosen();
    }
    // Recorded even when the sliding option is off; apply() brings that combination back.
    c.schuifsysteem = nameOf(_schuifsysteemManager ? _schuifsysteemManager->activeSchuifSysteem.get() : nullptr);
    return c;
}

// The search stays within the named series, so doors of the same name in two series are not
// confused.
Product* CurrentConfiguration::findDoor(const DoorConfiguration& c) const {
    const Serie* serie = seriesManager ? seriesManager->getSerie(c.serie) : nullptr;
    if (serie)
        for (const Ref<Product>& p : serie->products)
            if (p && p->gameObject().name() == c.door) return p.get();
    return nullptr;
}

Product* CurrentConfiguration::shownDoor() const { return seriesManager ? seriesManager->getCurrentProduct() : nullptr; }

DoorColor* CurrentConfiguration::findColour(const std::string& kleur) const {
    if (kleuren)
        for (const Ref<DoorColor>& k : kleuren->kleuren)
            if (k && k->gameObject().name() == kleur) return k.get();
    return nullptr;
}

void CurrentConfiguration::paintPicture(Image& image, const DoorConfiguration& c) const {
    const Product* door = findDoor(c);
    image.sprite = door ? door->thumbnail : nullptr;
    // the pictures show the door primed white, so the paint tints them as it covers the door
    const DoorColor* colour = findColour(c.kleur);
    // White leaves the picture untinted, so an unknown colour shows the door in its primer.
    image.color = colour ? colour->color : Color{1, 1, 1, 1};
}

std::string CurrentConfiguration::doorLine(const DoorConfiguration& c) const {
    const Product* door = findDoor(c);
    if (!door) return {};
    return door->friendlyName() + " \u00b7 " + priceOf(*door);
}

std::string CurrentConfiguration::priceText(const DoorConfiguration& c) const {
    const Product* door = findDoor(c);
    return door ? priceOf(*door) : std::string();
}

// What a code is read and written against. An unset manager adds nothing and empty references are
// skipped, except among the sliding systems: each row of kSystems adds an entry, with an empty
// name if its object is unset, so their positions hold.
ConfigurationCatalogue CurrentConfiguration::catalogue() const {
    ConfigurationCatalogue cat;
    if (seriesManager)
        for (const Ref<Serie>& serie : seriesManager->registeredSeries())
            if (serie)
                for (const Ref<Product>& door : serie->products)
                    if (door) cat.doors.push_back({serie->gameObject().name(), door->gameObject().name(), door->size()});
    if (beslagManager)
        for (const Ref<Beslag>& b : beslagManager->registeredBeslag())
            if (b) cat.beslag.push_back(b->gameObject().name());
    if (kleuren)
        for (const Ref<DoorColor>& k : kleuren->kleuren)
            if (k) cat.kleuren.push_back(k->gameObject().name());
    if (_schuifsysteemManager)
        for (const SystemChoice& s : kSystems) cat.schuifsystemen.push_back(nameOf(((*_schuifsysteemManager).*s.object).get()));
    return cat;
}

// The order of the steps matters, as earlier choices limit later ones. An unset manager stops it
// before the first change and returns an empty list too, so an empty list alone does not prove
// that the choices were applied.
std::vector<std::string> CurrentConfiguration::apply(const DoorConfiguration& c) {
    std::vector<std::string> missing;
    if (!requireSet(*this, &CurrentConfiguration::seriesManager) || !requireSet(*this, &CurrentConfiguration::beslagManager) ||
        !requireSet(*this, &CurrentConfiguration::ColorManager) || !requireSet(*this, &CurrentConfiguration::kleuren) ||
        !requireSet(*this, &CurrentConfiguration::optieKeuzeMngr) || !requireSet(*this, &CurrentConfiguration::_schuifsysteemManager))
        return missing;

    // the series and door first: what fits depends on them
    if (!c.serie.empty()) {
        if (Serie* serie = seriesManager->getSerie(c.serie)) {
            if (serie != seriesManager->getCurrentSerie()) seriesManager->activateSerie(Ref<Serie>(serie));
            if (!c.door.empty()) {
                // findDoor() looks in the series c.serie names, the one now current, so
                // activateProduct() is given one of that series' own doors.
                if (Product* door = findDoor(c)) {
                    serie->activateProduct(Ref<Product>(door));
                    // Follows the activation because the size belongs to the door; a width or
                    // height of 0 means none was recorded.
                    if (doorSizeChoice && c.maat.width > 0 && c.maat.height > 0) doorSizeChoice->setSize(c.maat);
                } else {
                    // The series has already been switched by now; only the door within it is left
                    // as it was.
                    missing.push_back(quoted("deur", c.serie + "/" + c.door));
                }
            }
        } else {
            // Without the series its door and size are not tried, and the series alone is
            // reported.
            missing.push_back(quoted("serie", c.serie));
        }
    }

    // then the opening, which decides which hardware fits; no system named is no system
    if (c.schuifsysteem.empty()) {
        // Has to precede the sliding flag below: with schuifdeur true and no system named, this
        // clears the system and setSlidingDoorChosen(true) then still makes it a sliding door.
        optieKeuzeMngr->setNonSlidingDoor();
    } else {
        const SystemChoice* chosen = nullptr;
        for (const SystemChoice& s : kSystems)
            if (nameOf(((*_schuifsysteemManager).*s.object).get()) == c.schuifsysteem) chosen = &s;
        // The flag below tests the name and not the match, so it is set even when the system was
        // not found.
        if (chosen) ((*_schuifsysteemManager).*chosen->select)();
        else missing.push_back(quoted("schuifsysteem", c.schuifsysteem));
    }
    // a system chosen and the sliding option then left keeps the system, as the panels allow
    if (c.schuifdeur || !c.schuifsysteem.empty()) optieKeuzeMngr->setSlidingDoorChosen(c.schuifdeur);
    // Empty only when nothing was stored, as capture() and readKept() both fill it in; the
    // direction on show then stays.
    if (!c.draairichting.empty()) optieKeuzeMngr->setDraaiRichting(c.draairichting);

    if (!c.kleur.empty()) {
        if (DoorColor* swatch = findColour(c.kleur)) ColorManager->setColor(Ref<DoorColor>(swatch));
        else missing.push_back(quoted("kleur", c.kleur));
    }

    if (!c.beslag.empty()) {
        if (Beslag* beslag = beslagManager->getBeslag(c.beslag)) {
            // the finish first, as a tap on its chip does, so the list shows the item's own finish
            beslagManager->activateAfwerking(beslag->materiaalAfwerking);
            beslagManager->activateBeslag(Ref<Beslag>(beslag));
        } else {
            missing.push_back(quoted("beslag", c.beslag));
        }
    }
    return missing;
}

std::vector<std::string> CurrentConfiguration::show(const DoorConfiguration& configuration) {
    std::vector<std::string> missing = apply(configuration);
    // Asks for the door now current, not the one requested, so a configuration whose door is
    // missing still opens the sheet on the door that stayed. A door here also means seriesManager
    // is set, which the call below needs.
    if (Product* door = shownDoor()) {
        if (sheets && productInfoPanel) sheets->navigateToPanel(productInfoPanel);
        seriesManager->showProduct(Ref<Product>(door));
    }
    return missing;
}

std::string CurrentConfiguration::code() const { return configurationCode(capture(), catalogue()); }

std::string CurrentConfiguration::openCode(const std::string& text) {
    // A code is read completely before anything is applied, so a refusal returns with the managers
    // untouched.
    const ConfigurationReading read = readConfiguration(text, catalogue());
    if (!read.configuration) {
        logWarning("CONFIG: code \"" + text + "\" not opened: " + read.error, this);
        return read.error;
    }
    show(*read.configuration);
    // code() captures again, so the log holds the configuration that resulted and not the text
    // that was typed.
    logInfo("CONFIG: opened " + code(), this);
    return {};
}

void CurrentConfiguration::restore() {
    ConfigurationStore store(SettingsStore::shared());
    // On a first run nothing is applied: even an empty configuration would make apply() call
    // setNonSlidingDoor().
    if (store.hasLast()) {
        const std::vector<std::string> missing = apply(store.loadLast());
        if (!missing.empty())
            logWarning("CONFIG: the catalogue no longer has " + joined(missing) + "; those choices start from the defaults",
                       this);
    }
    // Runs after the stored configuration so that the code wins; if it is refused, the restored
    // one stays and openCode() has logged why.
    if (const std::string& link = Application::current().configCode; !link.empty()) openCode(link);
}

void CurrentConfiguration::record() {
    const DoorConfiguration now = capture();
    // This runs every frame, so the comparison is what keeps the store from being written each
    // time.
    if (now == stored) return;
    ConfigurationStore(SettingsStore::shared()).saveLast(now);
    stored = now;
}

void CurrentConfiguration::onUpdate() {
    if (restored) return;
    restored = true;
    restore();
    // Read back from the store, not captured, so that differences made by restoring are noticed.
    // If a stored colour has left the catalogue, the capture holds another one, differs from
    // stored and is saved by the next record().
    stored = ConfigurationStore(SettingsStore::shared()).loadLast();
}

void CurrentConfiguration::onLateUpdate() {
    // Recording before the restore would overwrite the last run's configuration with the defaults.
    if (restored) record();
}

// The six Required fields are the ones apply() checks; the other three are optional, and without
// them there is no change of sheet or no ordered size.
void registerCurrentConfiguration(TypeRegistry& r) {
    r.add<CurrentConfiguration>("CurrentConfiguration")
        .field("seriesManager", &CurrentConfiguration::seriesManager, Required)
        .field("beslagManager", &CurrentConfiguration::beslagManager, Required)
        .field("ColorManager", &CurrentConfiguration::ColorManager, Required)
        .field("kleuren", &CurrentConfiguration::kleuren, Required)
        .field("optieKeuzeMngr", &CurrentConfiguration::optieKeuzeMngr, Required)
        .field("_schuifsysteemManager", &CurrentConfiguration::_schuifsysteemManager, Required)
        .field("sheets", &CurrentConfiguration::sheets)
        .field("productInfoPanel", &CurrentConfiguration::productInfoPanel)
        .field("doorSizeChoice", &CurrentConfiguration::doorSizeChoice);
}

} // namespace ds
