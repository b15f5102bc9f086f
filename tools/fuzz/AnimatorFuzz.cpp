// libFuzzer target: animator controller text. An accepted controller is played for a few frames
// with every parameter flipped on the way; a frame must end (a hang is reported as a timeout) and
// the pose stay finite.
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/reflection/TypeRegistry.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

// Receives the events a clip may name.
class EventSink : public ds::Component {
public:
    int calls = 0;
    void hit() { ++calls; }
    void say(std::string) { ++calls; }
};

bool setUp() {
    ds::setStderrLogging(false);
    ds::TypeRegistry& r = ds::TypeRegistry::global();
    ds::registerAnimator(r);
    r.add<EventSink>("EventSink").operation("hit", &EventSink::hit).operation("say", &EventSink::say);
    return true;
}

bool finite(const ds::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    std::string error;
    auto controller = ds::parseAnimatorController(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!controller) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    ds::Engine engine;
    engine.clock().setFixedStep(0.25f);
    ds::GameObject* go = engine.scene().createObject("Animated");
    go->addComponent<EventSink>();
    auto* animator = go->addComponent<ds::Animator>();
    animator->controller = controller;
    for (int frame = 0; frame < 8; ++frame) {
        for (size_t p = 0; p < controller->parameters.size(); ++p)
            if ((frame >> p) & 1) animator->setBool(controller->parameters[p].name, frame % 3 == 0);
        engine.step();
        if (!finite(go->transform().localPosition()) || !finite(go->transform().localScale())) __builtin_trap();
    }
    return 0;
}
