/*
 * Acts out the fault its scene names: input faults are watched on every update, the others wait
 * for a countdown.
 */
#include "player/MonkeyTestProbe.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"

#include <cstdlib>

namespace ds::test {

void MonkeyTestProbe::onUpdate() {
    if (fault == "input") return noteInput();
    // From 5 this reaches 0 on the fifth update, and later values are negative, so the fault fires
    // once per probe.
    if (--frame != 0) return;
    if (fault == "error") logError("probe: something broke", this);
    if (fault == "crash") std::abort(); // a signal the sanitizers leave alone
    if (fault == "quit" && !quitOnce) quitOnce = true, Engine::current().quit();
}

void MonkeyTestProbe::noteInput() {
    const Input& in = Input::current();
    note(in.touchCount() == 1, "a finger");
    note(in.touchCount() == 2, "two fingers");
    note(in.keyDown("escape"), "the back key");
    note(in.acceleration() != Vec3(0, -1, 0), "the device move");
}

void MonkeyTestProbe::note(bool happened, const std::string& what) {
    // insert() reports true only for a new entry, so a finger held over many frames logs one line.
    if (happened && noted.insert(what).second) logError("probe: saw " + what, this);
}

void registerMonkeyTestProbe() {
    TypeRegistry::global()
        .add<MonkeyTestProbe>("MonkeyTestProbe")
        .field("fault", &MonkeyTestProbe::fault)
        .field("frame", &MonkeyTestProbe::frame);
}

} // namespace ds::test
