/*
 * Builds two lists of choices, clicks their buttons and checks which marks are shown. A click
 * travels from the Button to the ChoiceMark on the same object, which then updates its siblings
 * under the same parent.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChoiceMark.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// Three choices in a row and one in another list: a tap marks only its own row's choice.
TEST(ChoiceMarkTest, ATapMarksItsChoiceAndUnmarksItsSiblingsOnly) {
    Engine engine;
    Scene& scene = engine.scene();
    // Makes one choice: a button with a ChoiceMark, whose mark is a child object that starts
    // hidden.
    auto choice = [&](GameObject* row) {
        GameObject* go = scene.createObject("choice", &row->transform());
        go->addComponent<Button>();
        auto* mark = go->addComponent<ChoiceMark>();
        mark->mark = scene.createObject("mark", &go->transform());
        mark->mark->setActive(false);
        return mark;
    };
    GameObject* row = scene.createObject("row");
    GameObject* other = scene.createObject("other");
    ChoiceMark* a = choice(row);
    ChoiceMark* b = choice(row);
    ChoiceMark* c = choice(row);
    ChoiceMark* elsewhere = choice(other);
    scene.createObject("plain", &row->transform())->addComponent<Button>(); // a sibling without a mark
    engine.step();

    // Marked first, so that the later clicks in the other row would reveal any unmarking across
    // lists.
    elsewhere->getComponent<Button>()->click();
    a->getComponent<Button>()->click();
    EXPECT_TRUE(a->mark->activeSelf());
    // This click has to do two things: show b's mark and hide the one that a's click left.
    b->getComponent<Button>()->click();
    EXPECT_FALSE(a->mark->activeSelf());
    EXPECT_TRUE(b->mark->activeSelf());
    EXPECT_FALSE(c->mark->activeSelf());
    EXPECT_TRUE(elsewhere->mark->activeSelf()) << "another list keeps its choice";
}

} // namespace
} // namespace ds
