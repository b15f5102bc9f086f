#pragma once
// The placed door in ground-plane mode, built in code: an AR camera above and behind it (tagged
// main, with a scene ray caster), the door with its collider, ring and shadow blob, its animated
// model playing the shipped door controller, and one DragHandler. Input is scripted on a
// 1080x1920 screen at 420 dpi; frames are 1/60 s.
#include "placement/DragHandler.h"
#include "placement/DropHandler.h"
#include "placement/ObjectSelectHandler.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/events/SceneRaycaster.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ds::test {

inline std::shared_ptr<AnimatorController> shippedDoorController() {
    std::ifstream in(DOORSIGHT_ASSET_DIR "/animations/door.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto controller = parseAnimatorController(text.str(), error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

class SelectionScene {
public:
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    EventSystem events{engine};
    Scene& scene = engine.scene();

    GameObject* arCamera = scene.createObject("AR Camera");
    Camera* camera = arCamera->addComponent<Camera>();
    GameObject* door = scene.createObject("Door");
    GameObject* ring = scene.createObject("Ring", &door->transform());
    GameObject* shadow = scene.createObject("ShadowBlob", &door->transform());
    GameObject* model = scene.createObject("Model", &door->transform());
    Animator* animator = model->addComponent<Animator>();
    DropHandler* drop = model->addComponent<DropHandler>();
    ObjectSelectHandler* select = nullptr;
    DragHandler* dragHandler = scene.createObject("Drag")->addComponent<DragHandler>();

    SelectionScene() {
        arCamera->setTag(kMainCameraTag);
        arCamera->addComponent<SceneRaycaster>();
        arCamera->transform().setPosition(Vec3(0, 1.6f, -3));
        arCamera->transform().lookAt(Vec3(0, 0.6f, 0));
        auto* box = door->addComponent<BoxCollider>();
        box->size = Vec3(1, 2, 0.2f);
        box->center = Vec3(0, 1, 0);
        ring->setActive(false);
        animator->controller = shippedDoorController();
        select = door->addComponent<ObjectSelectHandler>();
        select->selectedViewObjectRing = ring;
        select->shadowBlob = shadow;
        select->animator = animator;
        select->dropHandler = drop;
        dragHandler->TrackerARCamera = camera;
        engine.step();
    }

    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    // Where a world point shows on the screen.
    Vec2 onScreen(const Vec3& world) const { return Vec2(camera->worldToScreenPoint(world)); }
    Vec2 doorCentre() const { return onScreen(door->transform().position() + Vec3(0, 1, 0)); }

    // One finger: down, moved through each point (a frame each), up.
    void tap(Vec2 at, Vec2 releaseAt) {
        script().touchDown(0, at);
        engine.step();
        script().moveTouch(0, releaseAt);
        engine.step();
        script().touchUp(0);
        engine.step();
    }
    void tap(Vec2 at) { tap(at, at); }
    void fingerDown(int finger, Vec2 at) {
        script().touchDown(finger, at);
        engine.step();
    }
    void fingerTo(int finger, Vec2 at) {
        script().moveTouch(finger, at);
        engine.step();
    }
    void fingerUp(int finger) {
        script().touchUp(finger);
        engine.step();
    }
};

} // namespace ds::test
