#pragma once
// The option panels and sliding systems on top of the small catalogue, built in code the way the
// main scene lays them out. Build first, then load().
#include "catalogue/CatalogueScene.h"
#include "options/SchuifSysteem.h"
#include "options/optieKeuzeManager.h"
#include "options/schuifsysteemManager.h"

#include <array>

namespace ds::test {

class OptionsScene : public CatalogueScene {
public:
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
    std::array<GameObject*, 6> systemObjects{};

    OptionsScene() {
        const std::array<const char*, 6> names = {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"};
        const std::array<Ref<GameObject> schuifsysteemManager::*, 6> fields = {
            &schuifsysteemManager::Rune, &schuifsysteemManager::Sable, &schuifsysteemManager::Tarn,
            &schuifsysteemManager::Wren, &schuifsysteemManager::Yarrow, &schuifsysteemManager::Cobalt};
        for (size_t i = 0; i < names.size(); ++i) {
            systemObjects[i] = scene.createObject(names[i], &doorMirror->transform());
            systemObjects[i]->addComponent<SchuifSysteem>();
            systems->*fields[i] = systemObjects[i];
        }
        opties->draairichtingObject = draairichtingPanel;
        opties->schuifSystemenObject = schuifPanel;
        opties->schuifSystemenAll = groupAll;
        opties->schuifSystemenVesper = groupVesper;
        opties->draaiRichtingTransform = &doorMirror->transform();
        opties->draaiRichtingScrollContent = static_cast<RectTransform*>(&draaiContent->transform());
        opties->schuifSystemenScrollContent = static_cast<RectTransform*>(&schuifContent->transform());
        opties->schuifSysteemManager = systems;
        opties->seriesManager = manager;
        opties->slidingDoorChoises = {slideChoiceA, slideChoiceB};
    }

    GameObject* system(const std::string& name) const {
        for (GameObject* s : systemObjects)
            if (s->name() == name) return s;
        return nullptr;
    }
    std::vector<std::string> shownSystems() const {
        std::vector<std::string> out;
        for (GameObject* s : systemObjects)
            if (s->activeSelf()) out.push_back(s->name());
        return out;
    }
    Vec2 height(GameObject* content) const { return static_cast<RectTransform&>(content->transform()).sizeDelta(); }
};

} // namespace ds::test
