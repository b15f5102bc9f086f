/*
 * Gives a test a ready-wired scene as one object: default member initialisers make the objects,
 * then the constructor sets the poses and hands the pointers to the ARManager. Members are
 * initialised in the order they stand in, so the device comes before the application, the engine
 * before its scene and a parent before its children; moving a line can break that. setAll and
 * shown let a test start from a known state and compare the outcome as one string.
 */
#pragma once
// The placement layout of the main scene, built in code: the tracking side, the fallback side with
// its placing spots, the door model (with an inactive part), the menus, and one ARManager.
#include "placement/ARManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <memory>
#include <string>
#include <vector>

namespace ds::test {

class PlacementScene {
public:
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    // The application shares this device object, so a test can still change the provider through
    // device once the scene is built.
    ScopedApplication app{{"", "", "", "", device, true}};
    Engine engine;
    Scene& scene = engine.scene();

    // Layers 8 to 12 tell the tracking side, the fallback side and the three spots apart, so the
    // layer a door ends up on shows where it was put.
    GameObject* trackerParent = object("Tracker", nullptr, 8);
    GameObject* trackerGroundPlane = object("GroundPlaneStage", trackerParent);
    GameObject* groundplane = object("groundplane", trackerParent);
    GameObject* planefinder = object("PlaneFinder", trackerParent);
    GameObject* fallbackLSAR = object("LSAR", nullptr, 9);
    GameObject* LSARParent = object("LSARParent", fallbackLSAR, 9);
    GameObject* placingSpot = object("PlacingSpot", fallbackLSAR, 10);
    GameObject* confirmedSpot = object("ConfirmedSpot", nullptr, 11);
    GameObject* positionObject = object("LSARDoorPosition", fallbackLSAR);
    GameObject* dragCollider = object("DragCollider", fallbackLSAR);
    GameObject* arDoorChild = object("ARDoorChild", nullptr, 12);
    GameObject* door = object("Door");
    GameObject* leaf = object("Leaf", door);
    GameObject* handle = object("Handle", leaf); // inactive below
    Animator* animator = door->addComponent<Animator>();
    GameObject* buttonBar = object("ButtonBar");
    GameObject* lsarMenu = object("LSARMenu");
    GameObject* arMenu = object("ARMenu");
    GameObject* bevestigKnop = object("Bevestig");
    ARManager* manager = object("ARManager")->addComponent<ARManager>();

    PlacementScene() {
        handle->setActive(false);
        // Poses away from the origin, with a turn and a scale among them, so that taking over a
        // pose and leaving it alone give different results.
        placingSpot->transform().setPosition(Vec3(0, 0, 2));
        placingSpot->transform().setEulerAngles(Vec3(0, 30, 0));
        confirmedSpot->transform().setPosition(Vec3(-1, 0, 0));
        trackerParent->transform().setPosition(Vec3(0, -1, 0));
        positionObject->transform().setLocalPosition(Vec3(0.5f, 0, 0));
        positionObject->transform().setLocalScale(Vec3(2));
        manager->LSARPlacingDoorChild = &placingSpot->transform();
        manager->LSARConfirmedDoorChild = &confirmedSpot->transform();
        manager->ARDoorChild = &arDoorChild->transform();
        manager->doorObject = &door->transform();
        manager->LSARDoorPositionObject = &positionObject->transform();
        manager->buttonBar = &buttonBar->transform();
        manager->LSARMenuGUI = lsarMenu;
        manager->ARMenuGUI = arMenu;
        manager->bevestigKnop = bevestigKnop;
        manager->trackerParent = trackerParent;
        manager->trackerGroundPlane = trackerGroundPlane;
        manager->fallbackLSAR = fallbackLSAR;
        manager->LSARParent = LSARParent;
        manager->dragCollider = dragCollider;
        manager->groundplane = groundplane;
        manager->planefinder = planefinder;
        manager->doorAnimator = animator;
    }

    // Called from the member initialisers, so it may rely on scene but not on members declared
    // later. A layer left out is 0, whatever the parent's is.
    GameObject* object(const std::string& name, GameObject* parent = nullptr, int layer = 0) {
        GameObject* go = scene.createObject(name, parent ? &parent->transform() : nullptr);
        go->setLayer(layer);
        return go;
    }

    // The objects the modes switch, in a fixed order, for flag strings.
    std::vector<GameObject*> switched() const {
        return {door, lsarMenu, arMenu, buttonBar, bevestigKnop, fallbackLSAR, dragCollider, trackerGroundPlane,
                groundplane, planefinder};
    }
    void setAll(bool on) {
        for (GameObject* go : switched()) go->setActive(on);
        animator->setEnabled(on);
    }
    // The names of the switched objects that are active, in the order above, then "animator" while
    // the door's animator is enabled: what is not named is off.
    std::string shown() const {
        std::string out;
        const auto add = [&out](const std::string& name) { out += (out.empty() ? "" : " ") + name; };
        // Asks for the object's own flag, so GroundPlaneStage is named even while its parent
        // Tracker is off. With just the door, the AR menu and the animator on, the result is "Door
        // ARMenu animator".
        for (GameObject* go : switched())
            if (go->activeSelf()) add(go->name());
        if (animator->enabled()) add("animator");
        return out;
    }
};

} // namespace ds::test
