/*
 * Gives catalogue tests a ready scene whose objects are reachable through plain pointers. The
 * member initialisers create the objects in declaration order, the constructor then links them,
 * and the test adds series and doors before load() passes the scene to an engine. The pointers
 * refer to objects owned by the scene, so they are usable only while that scene exists. After
 * load() a test reads results through tiles(), tileNames() and the journal.
 */
#pragma once
// A small catalogue built in code the way scene data lays it out: a registry with its panels,
// tile templates and hardware positioner, and series with doors. Build first, then load(), which
// makes the scene live so that series and doors register as they would on scene load.
#include "catalogue/BeslagPositioner.h"
#include "catalogue/DoorItemChoice.h"
#include "catalogue/EventManager.h"
#include "catalogue/Product.h"
#include "catalogue/ProductInfo.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace ds::test {

// Journals the events it hears, in order.
class EventJournal : public Component {
public:
    std::vector<std::string> heard;
    void onSerie() { heard.push_back("SerieChanged"); }
    void onProduct() { heard.push_back("ProductChanged"); }

protected:
    // The journal hears events only while enabled, so whatever is raised before that is missing
    // from `heard`.
    void onEnable() override {
        EventManager::subscribe(ChangeEvent::SerieChanged, {this, &EventJournal::onSerie});
        EventManager::subscribe(ChangeEvent::ProductChanged, {this, &EventJournal::onProduct});
    }
    // Mirrors onEnable pair for pair; an event added there has to be dropped here too, or its
    // subscription would outlast the enabled state.
    void onDisable() override {
        EventManager::unsubscribe(ChangeEvent::SerieChanged, {this, &EventJournal::onSerie});
        EventManager::unsubscribe(ChangeEvent::ProductChanged, {this, &EventJournal::onProduct});
    }
};

inline std::unique_ptr<RectTransform> rect() { return std::make_unique<RectTransform>(); }

class CatalogueScene {
public:
    // Must stay the first member: `scene` refers to what it holds, and the initialisers below
    // create their objects through `scene`.
    std::unique_ptr<Scene> owned = std::make_unique<Scene>("Catalogue");
    // Stays valid after load(), since moving the owning pointer does not move the Scene itself.
    Scene& scene = *owned;

    GameObject* registryObject = scene.createObject("SeriesManager");
    SeriesManager* manager = registryObject->addComponent<SeriesManager>();
    // The null parent puts the canvas at the scene root; the panels below take its transform as
    // parent, so it has to come before them.
    GameObject* canvas = scene.createObject("Canvas", nullptr, rect());
    GameObject* kiesSerie = scene.createObject("kiesSerie", &canvas->transform(), rect());
    GameObject* kiesDeur = scene.createObject("kiesDeur", &canvas->transform(), rect());
    // Lies inside kiesDeur, so hiding that panel hides the tiles too.
    GameObject* container = scene.createObject("Content", &kiesDeur->transform(), rect());
    GameObject* infoPanel = scene.createObject("productInfo", &canvas->transform(), rect());
    ProductInfo* info = infoPanel->addComponent<ProductInfo>();
    Image* infoPicture = scene.createObject("Picture", &infoPanel->transform(), rect())->addComponent<Image>();
    Label* infoName = scene.createObject("Name", &infoPanel->transform(), rect())->addComponent<Label>();
    Label* infoDescription = scene.createObject("Description", &infoPanel->transform(), rect())->addComponent<Label>();

    // A template rather than a scene object; its child objects are made with createObject, using
    // its transform as parent.
    GameObject* tileTemplate = scene.createTemplate("DoorTile", rect());
    GameObject* pictureParent = scene.createObject("voorbeeld", &tileTemplate->transform(), rect());
    GameObject* nameParent = scene.createObject("Label product name", &tileTemplate->transform(), rect());
    Label* nameLabel = scene.createObject("Text", &nameParent->transform(), rect())->addComponent<Label>();
    Label* rodLabel = scene.createObject("Rods", &tileTemplate->transform(), rect())->addComponent<Label>();
    DoorItemChoice* tileChoice = tileTemplate->addComponent<DoorItemChoice>();
    GameObject* pictureTemplate = scene.createTemplate("DoorPicture", rect());

    GameObject* hardware = scene.createObject("DraaiBeslag");
    BeslagPositioner* positioner = hardware->addComponent<BeslagPositioner>();
    GameObject* otherAnchor = scene.createObject("OtherAnchor");
    GameObject* vesperAnchor = scene.createObject("VesperAnchor");
    GameObject* vesperUltraAnchor = scene.createObject("VesperUltraAnchor");

    EventJournal* journal = scene.createObject("Journal")->addComponent<EventJournal>();

    // Links what the initialisers created. vesperSerie and vesperUltraSerie of the positioner are
    // left to the test, because no series exists until addSerie is called.
    CatalogueScene() {
        pictureTemplate->addComponent<Image>();
        tileChoice->productInfoLabel = rodLabel;
        tileTemplate->setLayer(5);
        manager->doorChoiceItemTemplate = tileTemplate;
        manager->doorChoiceRenderItemTemplate = pictureTemplate;
        manager->doorChoicesContainer = container;
        manager->kiesSerie = kiesSerie;
        manager->kiesDeur = kiesDeur;
        manager->productInfo = info;
        manager->draaiBeslagPositioner = positioner;
        info->productPicture = infoPicture;
        info->nameText = infoName;
        info->descriptionText = infoDescription;
        positioner->seriesManager = manager;
        positioner->otherSerieBeslagPosition = otherAnchor;
        positioner->vesperBeslagPostion = vesperAnchor;
        positioner->vesperUltraBeslagPostion = vesperUltraAnchor;
        // The anchors differ only in x, so a position tells which one was used: 1 is the other
        // series, 2 vesper and 3 vesper ultra.
        otherAnchor->transform().setPosition(Vec3(1, 0, 0));
        vesperAnchor->transform().setPosition(Vec3(2, 0, 0));
        vesperUltraAnchor->transform().setPosition(Vec3(3, 0, 0));
    }

    // A series object at the scene root, registering with the registry when loaded.
    Serie* addSerie(const std::string& name, const std::string& seriesName = {}) {
        // `name` is the object's name and `seriesName` a separate field, which stays empty unless
        // given.
        Serie* s = scene.createObject(name)->addComponent<Serie>();
        s->seriesName = seriesName;
        s->seriesManager = manager;
        return s;
    }

    // A door object below its series, with a thumbnail named after it.
    Product* addDoor(Serie* serie, const std::string& name, int rodWidth = 0) {
        // The parent transform and the `series` field are set from the same argument, so hierarchy
        // and link agree.
        Product* p = scene.createObject(name, &serie->transform())->addComponent<Product>();
        p->series = serie;
        p->rodWidth = rodWidth;
        p->thumbnail = std::make_shared<Sprite>();
        // A door named "Oak" gets the thumbnail name "Oak.png", which lets a test tell pictures
        // apart without image data.
        p->thumbnail->name = name + ".png";
        return p;
    }

    // Call it once, as ownership of the scene passes to the engine here. Running frames is left to
    // the test.
    void load(Engine& engine) { engine.setScene(std::move(owned)); }

    // The tiles now under the container, skipping those whose destroy is pending.
    std::vector<DoorItemChoice*> tiles() const {
        std::vector<DoorItemChoice*> out;
        // An object marked for destruction can still be a child for a while; counting it would mix
        // old tiles with new ones. Each remaining child is expected to carry a DoorItemChoice,
        // because tileNames dereferences the entries.
        for (Transform* t : container->transform().children())
            if (!t->gameObject().isDestroyPending()) out.push_back(t->gameObject().getComponent<DoorItemChoice>());
        return out;
    }

    std::vector<std::string> tileNames() const {
        std::vector<std::string> out;
        // A tile without a door still gets an entry, so indices match those of tiles().
        for (DoorItemChoice* t : tiles()) out.push_back(t->door ? t->door->gameObject().name() : "<none>");
        return out;
    }
};

inline std::vector<std::string> names(const std::vector<Ref<Product>>& doors) {
    std::vector<std::string> out;
    for (const auto& d : doors) out.push_back(d ? d->gameObject().name() : "<none>");
    return out;
}

} // namespace ds::test
