/*
 * Provides the ready-wired scene and the event journal that the option tests share. The member
 * initialisers create the objects from parent to child, and the constructor then connects the
 * managers, panels, grids and templates to each other, so a test can replace or clear any
 * reference before it loads. addBeslag adds hardware to that scene, and the static and const
 * helpers read back what is shown after a call. The journal is a component like any other and
 * records events only while it is enabled.
 */
#pragma once
// The option panels and sliding systems on top of the small catalogue, built in code the way the
// main scene lays them out. Build first, then load().
#include "catalogue/CatalogueScene.h"
#include "options/Beslag.h"
#include "options/BeslagItemChoice.h"
#include "options/BeslagManager.h"
#include "options/SchuifSysteem.h"
#include "options/optieKeuzeManager.h"
#include "options/schuifsysteemManager.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"

#include <array>

namespace ds::test {

// Journals the hardware and finish announcements, in order.
class OptionJournal : public Component {
public:
    // Grows until a test clears it; clear it before a step whose events are to be seen alone.
    std::vector<std::string> heard;
    void onBeslag() { heard.push_back("BeslagChanged"); }
    void onAfwerking() { heard.push_back("AfwerkingChanged"); }

protected:
    void onEnable() override {
        EventManager::subscribe(ChangeEvent::BeslagChanged, {this, &OptionJournal::onBeslag});
        EventManager::subscribe(ChangeEvent::AfwerkingChanged, {this, &OptionJournal::onAfwerking});
    }
    // Takes back exactly the pairs of object and method from onEnable, so the event manager does
    // not call a journal that is disabled or gone.
    void onDisable() override {
        EventManager::unsubscribe(ChangeEvent::BeslagChanged, {this, &OptionJournal::onBeslag});
        EventManager::unsubscribe(ChangeEvent::AfwerkingChanged, {this, &OptionJournal::onAfwerking});
    }
};


// Members are initialised in the order of declaration, so each parent has to stand above its
// children here; moving a line up past its parent would read a pointer that is not set yet.
class OptionsScene : public CatalogueScene {
public:
    // Objects with rect() have a rectangle layout and can be sized; those without it only have a
    // plain transform.
    GameObject* optionsObject = scene.createObject("Opties", &canvas->transform(), rect());
    optieKeuzeManager* opties = optionsObject->addComponent<optieKeuzeManager>();
    GameObject* draairichtingPanel = scene.createObject("Draairichting", &optionsObject->transform(), rect());
    GameObject* draaiContent = scene.createObject("Content", &draairichtingPanel->transform(), rect());
    GameObject* slideChoiceA = scene.createObject("Schuifdeur links", &draaiContent->transform(), rect());
    GameObject* slideChoiceB = scene.createObject("Schuifdeur rechts", &draaiContent->transform(), rect());
    GameObject* schuifPanel = scene.createObject("SchuifSystemen", &optionsObject->transform(), rect());
    GameObject* schuifContent = scene.createObject("Content", &schuifPanel->transform(), rect());
    GameObject* groupAll = scene.createObject("Alle", &schuifContent->transform(), rect());
    GameObject* groupVesper = scene.createObject("Vesper", &schuifContent->transform(), rect());
    GameObject* doorMirror = scene.createObject("DeurSpiegel");

    GameObject* systemsObject = scene.createObject("SchuifSysteemManager");
    schuifsysteemManager* systems = systemsObject->addComponent<schuifsysteemManager>();
    // Empty until the constructor fills it, in the order of the names there: index 0 is Rune.
    std::array<GameObject*, 6> systemObjects{};

    // the hardware registry, a sliding-door positioner and the twin's template and mirror parent
    GameObject* beslagRegistryObject = scene.createObject("BeslagManager");
    BeslagManager* beslagen = beslagRegistryObject->addComponent<BeslagManager>();
    GameObject* schuifHardware = scene.createObject("SchuifBeslag");
    BeslagPositioner* schuifPositioner = schuifHardware->addComponent<BeslagPositioner>();
    GameObject* schuifAnchor = scene.createObject("SchuifAnchor");
    GameObject* mirror = scene.createObject("Spiegel");
    GameObject* twinTemplate = scene.createTemplate("Twin");

    // the hardware list: tile templates, the preview template and two grids in their scroll content
    GameObject* beslagTileTemplate = hardwareTileTemplate("BeslagTile");
    // Calling a member function this early works because it uses only scene, which belongs to the
    // base class and is complete by now.
    GameObject* slidingBeslagTileTemplate = hardwareTileTemplate("SchuifBeslagTile");
    GameObject* previewTemplate = scene.createTemplate("Preview");
    GameObject* hardwareList = scene.createObject("BeslagLijst", &canvas->transform(), rect());
    GameObject* turningScroll = scene.createObject("KlinkScroll", &hardwareList->transform(), rect());
    GameObject* turningGrid = scene.createObject("Klinken", &turningScroll->transform(), rect());
    GameObject* slidingScroll = scene.createObject("SchuifScroll", &hardwareList->transform(), rect());
    GameObject* slidingGrid = scene.createObject("Schuifbeslag", &slidingScroll->transform(), rect());

    OptionsScene() {
        twinTemplate->addComponent<MeshRenderer>();
        previewTemplate->addComponent<MeshRenderer>();
        // A position of 1 with an x scale of -1 mirrors about x = 0.5: a child at local x = 2 ends
        // up at 1 - 2 = -1.
        mirror->transform().setPosition(Vec3(1, 0, 0));
        mirror->transform().setLocalScale(Vec3(-1, 1, 1));
        // Lifted off the origin, so that hardware placed at this anchor can be told from hardware
        // that was never moved.
        schuifAnchor->transform().setPosition(Vec3(0, 5, 0));
        schuifPositioner->seriesManager = manager;
        schuifPositioner->otherSerieBeslagPosition = schuifAnchor;
        beslagen->optieKeuzeMngr = opties;
        beslagen->_schuifsysteemManager = systems;
        beslagen->draaiBeslagPositioner = positioner;
        beslagen->schuifBeslagPositioner = schuifPositioner;
        beslagen->beslagChoiceItemTemplate = beslagTileTemplate;
        beslagen->slidingBeslagChoiceItemTemplate = slidingBeslagTileTemplate;
        beslagen->beslagCloiceRenderItemTemplate = previewTemplate;
        beslagen->beslagChoicesContainer = turningGrid;
        beslagen->slidingBeslagChoicesContainer = slidingGrid;

        // Names and fields are matched by index, so the two arrays have to keep the same order.
        const std::array<const char*, 6> names = {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"};
        const std::array<Ref<GameObject> schuifsysteemManager::*, 6> fields = {
            &schuifsysteemManager::Rune, &schuifsysteemManager::Sable, &schuifsysteemManager::Tarn,
            &schuifsysteemManager::Wren, &schuifsysteemManager::Yarrow, &schuifsysteemManager::Cobalt};
        for (size_t i = 0; i < names.size(); ++i) {
            // The systems hang below the door mirror, so they flip along with the door when its x
            // scale becomes -1.
            systemObjects[i] = scene.createObject(names[i], &doorMirror->transform());
            systemObjects[i]->addComponent<SchuifSysteem>();
            systems->*fields[i] = systemObjects[i];
        }
        opties->draairichtingObject = draairichtingPanel;
        opties->schuifSystemenObject = schuifPanel;
        opties->schuifSystemenAll = groupAll;
        opties->schuifSystemenVesper = groupVesper;
        opties->draaiRichtingTransform = &doorMirror->transform();
        // The cast is unchecked and holds because both content objects were created with rect().
        opties->draaiRichtingScrollContent = static_cast<RectTransform*>(&draaiContent->transform());
        opties->schuifSystemenScrollContent = static_cast<RectTransform*>(&schuifContent->transform());
        opties->schuifSysteemManager = systems;
        opties->seriesManager = manager;
        opties->slidingDoorChoises = {slideChoiceA, slideChoiceB};
    }

    // A hardware item below the turning-door positioner, with a mesh and a material of its own.
    Beslag* addBeslag(const std::string& name, BeslagMateriaal finish = BeslagMateriaal::matChroom) {
        // The object name is what the tests later compare and what the tile label is made from.
        // The compatibility flags keep their defaults, so the item fits turning doors only until a
        // test changes them.
        GameObject* item = scene.createObject(name, &hardware->transform());
        auto* drawn = item->addComponent<MeshRenderer>();
        // A new mesh and material for each item let a test tell by pointer which item a preview
        // was copied from.
        drawn->mesh = std::make_shared<Mesh>();
        drawn->materials = {std::make_shared<Material>()};
        auto* b = item->addComponent<Beslag>();
        b->beslagManager = beslagen;
        b->materiaalAfwerking = finish;
        b->beslagitemMirrored = twinTemplate;
        b->beslagitemMirrorTransform = &mirror->transform();
        return b;
    }
    // Lists items in the order of the registry and looks at their own active flag only, so an item
    // below a hidden parent still counts as shown.
    std::vector<std::string> shownBeslag() const {
        std::vector<std::string> out;
        for (const Ref<Beslag>& b : beslagen->registeredBeslag())
            if (b->gameObject().activeSelf()) out.push_back(b->gameObject().name());
        return out;
    }
    // The tiles now in a grid, skipping those whose destroy is pending.
    static std::vector<BeslagItemChoice*> tilesIn(const GameObject* grid) {
        // A destroyed tile can stay a child until the engine steps, so counting all children right
        // after a rebuild would mix old and new tiles. Every child is expected to be a tile, as
        // the pointers are used without a check.
        std::vector<BeslagItemChoice*> out;
        for (Transform* t : grid->transform().children())
            if (!t->gameObject().isDestroyPending()) out.push_back(t->gameObject().getComponent<BeslagItemChoice>());
        return out;
    }
    static std::vector<std::string> tileNames(const GameObject* grid) {
        std::vector<std::string> out;
        for (BeslagItemChoice* t : tilesIn(grid)) out.push_back(t->beslag ? t->beslag->gameObject().name() : "<none>");
        return out;
    }

    // An unknown name gives null, so callers pass one of the six names from the constructor.
    GameObject* system(const std::string& name) const {
        for (GameObject* s : systemObjects)
            if (s->name() == name) return s;
        return nullptr;
    }
    // Follows the fixed order of systemObjects, not the order in which systems were selected.
    std::vector<std::string> shownSystems() const {
        std::vector<std::string> out;
        for (GameObject* s : systemObjects)
            if (s->activeSelf()) out.push_back(s->name());
        return out;
    }
    // Returns the whole size delta, with the height in y and the width offset in x. The object has
    // to have been created with rect(), as the cast is not checked.
    static Vec2 height(const GameObject* content) { return static_cast<RectTransform&>(content->transform()).sizeDelta(); }

private:
    // A hardware tile: the choice on its root, "voorbeeld"/"mesh" for the preview, a name label.
    GameObject* hardwareTileTemplate(const std::string& name) {
        // The child names matter: the tile builder looks up "voorbeeld", "mesh" and "Label product
        // name" by name, and a renamed one is reported as missing.
        GameObject* tile = scene.createTemplate(name, rect());
        tile->addComponent<BeslagItemChoice>();
        GameObject* preview = scene.createObject("voorbeeld", &tile->transform(), rect());
        // The holder of the preview copy. It starts empty, so its only child afterwards is the
        // preview.
        scene.createObject("mesh", &preview->transform());
        GameObject* label = scene.createObject("Label product name", &tile->transform(), rect());
        scene.createObject("Text", &label->transform(), rect())->addComponent<Label>();
        // The preview template is given no layer here, so a preview on layer 5 has to have taken
        // it from the tile.
        tile->setLayer(5);
        return tile;
    }
};

} // namespace ds::test
