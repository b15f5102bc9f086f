#include "sharing/ComparedDoor.h"

#include "catalogue/Product.h"
#include "options/DoorColor.h"
#include "options/colorManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Label.h"
#include "shell/PanelManager.h"
#include "sharing/MainSceneFixture.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

class ComparedDoorTest : public test::MainSceneFixture {
protected:
    ComparedDoor* compared = nullptr;

    void SetUp() override {
        start();
        compared = engine->scene().findFirstComponent<ComparedDoor>();
        ASSERT_TRUE(compared);
        current->apply(kShown);
        compared->sheets->navigateToPanel(compared->comparePanel);
        engine->step();
    }

    const MeshRenderer& rendererOf(const DoorConfiguration& c) const {
        return *current->findDoor(c)->getComponent<MeshRenderer>();
    }

    static inline const DoorConfiguration kShown{"Morrow", "Morrow_E01", "Zuiverwit", "", "links", false, "", {0, 0}};
    static inline const DoorConfiguration kOther{"Kestrel", "Kestrel_CanaleMat", "Antraciet", "", "links", false, "", {0, 0}};
};

TEST_F(ComparedDoorTest, TheCopyHasItsOwnPaintAndLeavesTheChosenDoorAlone) {
    const Color shownPaint = rendererOf(kShown).materials.front()->color;
    compared->show("Eerste", "Tweede", kOther);
    engine->step();

    const GameObject* copy = compared->model();
    ASSERT_TRUE(copy);
    const MeshRenderer* painted = copy->getComponent<MeshRenderer>();
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->mesh, rendererOf(kOther).mesh);
    EXPECT_EQ(painted->materials.front()->color, current->findColour("Antraciet")->color);
    EXPECT_EQ(rendererOf(kShown).materials.front()->color, shownPaint) << "the shared paint was repainted";

    // nothing of the catalogue moved: the copy is no door of a series
    EXPECT_EQ(current->capture().serie, "Morrow");
    EXPECT_EQ(current->capture().door, "Morrow_E01");
    EXPECT_EQ(copy->getComponentInChildren<Product>(true), nullptr);

    EXPECT_EQ(compared->labels[0]->text, "Eerste\n\u20ac 189,00");
    EXPECT_EQ(compared->labels[1]->text, "Tweede\n\u20ac 299,00");
    EXPECT_TRUE(compared->labels[1]->gameObject().activeInScene());
}

TEST_F(ComparedDoorTest, LeavingTheComparisonTakesTheCopyAwayAndCentresTheDoorAgain) {
    const Vec3 spot = compared->previewSpot->localPosition();
    compared->show("Eerste", "Tweede", kOther);
    engine->step();
    EXPECT_NE(compared->previewSpot->localPosition(), spot) << "the pair stands centred";

    compared->sheets->navigateToPanel(0);
    engine->step();
    EXPECT_EQ(compared->model(), nullptr);
    EXPECT_EQ(compared->previewSpot->localPosition(), spot);
    EXPECT_FALSE(compared->labels[0]->gameObject().activeInScene());
}

TEST_F(ComparedDoorTest, ADoorTheCatalogueLacksReplacesTheCopyByNone) {
    compared->show("Eerste", "Tweede", kOther);
    engine->step();
    ASSERT_TRUE(compared->model());
    const Vec3 spot = compared->previewSpot->localPosition();

    DoorConfiguration gone = kOther;
    gone.door = "Kestrel_Weg";
    compared->show("Eerste", "Tweede", gone);
    engine->step();
    EXPECT_EQ(compared->model(), nullptr);
    EXPECT_FALSE(compared->labels[1]->gameObject().activeInScene());
    EXPECT_NE(compared->previewSpot->localPosition(), spot) << "the door stands centred again, alone";
}

} // namespace
} // namespace ds
