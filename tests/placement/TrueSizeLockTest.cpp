/*
 * Checks one lock object that reports the scale of its target as text and can hold that target at
 * scale 1. The text is worked out on request, while the label receives it on a step or at once on
 * a toggle.
 */
#include "placement/TrueSizeLock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

TEST(TrueSizeLockTest, TellsTheScaleAndHoldsTheTrueSizeWhileLocked) {
    Engine engine;
    GameObject* spot = engine.scene().createObject("Spot");
    GameObject* door = engine.scene().createObject("Door", &spot->transform());
    door->transform().setLocalScale(Vec3(-1, 1, 1)); // a right-hand door is mirrored, not scaled
    auto* lock = engine.scene().createObject("Schaal")->addComponent<TrueSizeLock>();
    lock->door = &door->transform();
    lock->scaleTarget = &spot->transform();
    auto* label = engine.scene().createObject("Tekst")->addComponent<Label>();
    lock->label = label;
    engine.step();
    EXPECT_EQ(lock->scaleText(), "ware grootte");
    EXPECT_EQ(label->text, "ware grootte");

    // Only x and y grow, as in a pinch, so z staying at 1 must not affect the result: 1.2 gives
    // 120 %. scaleText() is right before the step, the label only after it.
    spot->transform().setLocalScale(Vec3(1.2f, 1.2f, 1));
    EXPECT_EQ(lock->scaleText(), "120 % \u00b7 niet op ware grootte");
    engine.step();
    EXPECT_EQ(label->text, "120 % \u00b7 niet op ware grootte") << "the label follows a pinch";
    spot->transform().setLocalScale(Vec3(0.64f, 0.64f, 1));
    EXPECT_EQ(lock->scaleText(), "64 % \u00b7 niet op ware grootte");

    lock->toggleTrueSize();
    EXPECT_EQ(spot->transform().localScale(), Vec3(1)) << "back to its true size at once";
    EXPECT_EQ(label->text, "ware grootte") << "and says so at once";
    spot->transform().setLocalScale(Vec3(2)); // a pinch in this frame
    engine.step();
    EXPECT_EQ(spot->transform().localScale(), Vec3(1)) << "held there";
    lock->toggleTrueSize();
    // The same scale of 2 that was undone while locked must now survive a step.
    spot->transform().setLocalScale(Vec3(2));
    engine.step();
    EXPECT_EQ(spot->transform().localScale(), Vec3(2)) << "free again";
}

} // namespace
} // namespace ds
