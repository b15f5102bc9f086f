/*
 * Checks that a drop request acts once. Raising shouldDrop arms the handler, the first of
 * dropTheObject or stayOnTheGround to run clears the flag and sets its own animator parameter, and
 * a later call finds nothing to do. The first test makes these calls by hand with the animator
 * off, the second makes them on an object without an Animator, and the third lets a real release
 * run through the animations.
 */
#include "SelectionScene.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace ds {
namespace {

using test::SelectionScene;

TEST(DropHandler, TheRequestIsConsumedByTheFirstCallOnly) {
    struct Case {
        const char* why;
        bool raised;
        // Pointers to members let each case spell out its own order of calls, which all run on one
        // fresh scene without a frame in between.
        std::vector<void (DropHandler::*)()> calls;
        bool shouldDropParameter, idleParameter;
        size_t fired; // "shouldDropFired" lines
    };
    const std::vector<Case> cases = {
        {"two drops after one release set the parameter once", true,
         {&DropHandler::dropTheObject, &DropHandler::dropTheObject}, true, false, 1},
        {"staying after the drop of the same release does nothing", true,
         {&DropHandler::dropTheObject, &DropHandler::stayOnTheGround}, true, false, 1},
        {"a release on the ground stays, and the drop finds nothing", true,
         {&DropHandler::stayOnTheGround, &DropHandler::dropTheObject}, false, true, 1},
        {"without a release nothing happens", false,
         {&DropHandler::dropTheObject, &DropHandler::stayOnTheGround}, false, false, 0},
        {"the resets clear both parameters", true,
         {&DropHandler::dropTheObject, &DropHandler::ResetDropState, &DropHandler::ResetStayState}, false, false, 1},
    };
    for (const Case& k : cases) {
        SelectionScene s;
        s.animator->setEnabled(false); // only the calls below touch the parameters
        LogCapture log;
        s.drop->shouldDrop = k.raised;
        for (auto call : k.calls) (s.drop->*call)();
        EXPECT_EQ(s.animator->getBool("shouldDrop"), k.shouldDropParameter) << k.why;
        EXPECT_EQ(s.animator->getBool("Idle"), k.idleParameter) << k.why;
        size_t fired = 0;
        // Adds 1 for each line equal to the whole text, so a longer message that merely contains
        // it is not counted.
        for (const std::string& line : log.lines()) fired += line == "I doorsight: shouldDropFired";
        EXPECT_EQ(fired, k.fired) << k.why;
        EXPECT_FALSE(s.drop->shouldDrop) << k.why;
    }
}

TEST(DropHandler, WithoutAnAnimatorItSaysSoAndStillConsumesTheRequest) {
    SelectionScene s;
    GameObject* bare = s.scene.createObject("Bare");
    auto* drop = bare->addComponent<DropHandler>();
    // The capture opens after this frame, so the two errors expected below come from the two
    // direct calls alone.
    s.engine.step();
    LogCapture log;
    drop->shouldDrop = true;
    drop->dropTheObject();
    drop->ResetStayState();
    EXPECT_FALSE(drop->shouldDrop);
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.contains("E doorsight: [Bare] DropHandler: no Animator on this object; the drop cannot play"))
        << log.lines().front();
}

TEST(DropHandler, TheShippedAnimationsDropTheReleasedDoorOnce) {
    SelectionScene s;
    s.select->setSelected(); // floats
    s.engine.run(30);
    EXPECT_EQ(s.animator->currentStateName(), "Floating");
    EXPECT_GT(s.model->transform().localPosition().y, 0.05f);
    // Opened after the float phase, so the single firing counted at the end belongs to this
    // release.
    LogCapture log;
    s.select->setSelected(); // released: the bob's end asks for the drop
    s.engine.run(90);
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(s.model->transform().localPosition().y, 0);
    EXPECT_FALSE(s.drop->shouldDrop);
    size_t fired = 0;
    for (const std::string& line : log.lines()) fired += line == "I doorsight: shouldDropFired";
    EXPECT_EQ(fired, 1u);
}

} // namespace
} // namespace ds
