/*
 * Checks the copy of a second door that ComparedDoor puts beside the chosen one, in the real main
 * scene. Each test starts with kShown applied and the compare panel open; show() takes two titles
 * and a configuration, and a frame is stepped before the copy, its leaf or the labels are read.
 * The catalogue's own doors and handles give the expected mesh, paint and positions, which works
 * because the copy shares their meshes.
 */
#include "sharing/ComparedDoor.h"

#include "catalogue/Product.h"
#include "options/Beslag.h"
#include "options/BeslagManager.h"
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
        // The configuration has to name a door of the catalogue, as the found object is used
        // directly. The reference is to the catalogue's own renderer, not to the copy's.
        return *current->findDoor(c)->getComponent<MeshRenderer>();
    }

    // A size of {0, 0} means that no size was ordered; the door then has its catalogue size, as
    // the size test below works out.
    static inline const DoorConfiguration kShown{"Morrow", "Morrow_E01", "Zuiverwit", "", "links", false, "", {0, 0}};
    static inline const DoorConfiguration kOther{"Kestrel", "Kestrel_CanaleMat", "Antraciet", "Lyra_chroom", "links", false, "", {0, 0}};

    // The copy's renderers that draw the compared handle: one on each face.
    std::vector<const MeshRenderer*> copiedHandles() const {
        const auto handle = current->beslagManager->getBeslag("Lyra_chroom")->getComponent<MeshRenderer>()->mesh;
        std::vector<const MeshRenderer*> found;
        for (const MeshRenderer* r : compared->model()->getComponentsInChildren<MeshRenderer>())
            if (r->mesh == handle) found.push_back(r);
        return found;
    }
};

TEST_F(ComparedDoorTest, TheCopyHasItsOwnPaintAndLeavesTheChosenDoorAlone) {
    // Taken as a value before show(), so a repaint of a material shared with the copy would be
    // seen further down.
    const Color shownPaint = rendererOf(kShown).materials.front()->color;
    compared->show("Eerste", "Tweede", kOther);
    engine->step();

    const GameObject* copy = compared->model();
    ASSERT_TRUE(copy);
    const MeshRenderer* painted = compared->leafModel();
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->mesh, rendererOf(kOther).mesh);
    EXPECT_EQ(painted->materials.front()->color, current->findColour("Antraciet")->color);
    EXPECT_EQ(rendererOf(kShown).materials.front()->color, shownPaint) << "the shared paint was repainted";
    EXPECT_EQ(copiedHandles().size(), 2u) << "the compared handle on both faces of the copy";

    // nothing of the catalogue moved: the copy is no door of a series
    EXPECT_EQ(current->capture().serie, "Morrow");
    EXPECT_EQ(current->capture().door, "Morrow_E01");
    EXPECT_EQ(copy->getComponentInChildren<Product>(true), nullptr);

    EXPECT_EQ(compared->labels[0]->text, "Eerste\n\u20ac 189,00");
    EXPECT_EQ(compared->labels[1]->text, "Tweede\n\u20ac 299,00");
    EXPECT_TRUE(compared->labels[1]->gameObject().activeInScene());
}

TEST_F(ComparedDoorTest, TheCopyStandsBesideTheDoorOnTheSameFloorWhateverEitherLooksLike) {
    struct Case {
        const char* why;
        DoorConfiguration shown, other;
    };
    DoorConfiguration rechts = kShown, wide = kOther, rechtsWide = kShown;
    rechts.draairichting = "rechts"; // the door on show is mirrored
    wide.maat = {930, 2315};         // the copy at a larger ordered size than its catalogue's
    rechtsWide.draairichting = "rechts";
    rechtsWide.maat = {1030, 2115};
    const Case cases[] = {
        {"both as the catalogue has them", kShown, kOther},
        {"a mirrored door on show", rechts, kOther},
        {"a larger copy", kShown, wide},
        {"a wide mirrored door on show", rechtsWide, wide},
    };
    for (const Case& c : cases) {
        current->apply(c.shown);
        engine->step();
        compared->show("Eerste", "Tweede", c.other);
        engine->step();
        ASSERT_TRUE(compared->model()) << c.why;
        const Bounds standing = rendererOf(c.shown).worldBounds();
        const Bounds copy = compared->leafModel()->worldBounds();
        // An ordered size wins; a width of 0 falls back to the catalogue size of that door. For
        // 930 at scale 1 the copy has to be 930 / 1000 = 0.93 wide, give or take 0.02.
        const DoorSize size = c.other.maat.width ? c.other.maat : current->findDoor(c.other)->size();
        EXPECT_GT(copy.min().x, standing.max().x) << c.why << ": the doors overlap";
        EXPECT_NEAR(copy.min().y, standing.min().y, 1e-4) << c.why << ": not on the same floor";
        // the preview shows the door at its spot's scale
        const float scale = compared->door->lossyScale().x;
        EXPECT_NEAR(copy.size().x, size.width / 1000.0f * scale, 0.02f * scale) << c.why;
        EXPECT_NEAR(copy.size().y, size.height / 1000.0f * scale, 0.02f * scale) << c.why;
        for (const MeshRenderer* handle : copiedHandles()) {
            // With the door mirrored or widened, a handle left at its old place could stand
            // outside the leaf's width.
            const float x = handle->worldBounds().center.x;
            EXPECT_TRUE(x > copy.min().x && x < copy.max().x) << c.why << ": the handle is off the compared door";
        }
    }
}

// Where a handle stands on its leaf, as a fraction of the leaf's box in each direction.
Vec3 handleOnLeaf(const MeshRenderer& handle, const MeshRenderer& leaf) {
    const Bounds l = leaf.worldBounds();
    // 0 is the low edge of the leaf's box and 1 the high edge, so the leaf's place and scale drop
    // out. A leaf from x 2.0 to 3.0 with the handle's centre at 2.9 gives (2.9 - 2.0) / 1.0 = 0.9.
    return (handle.worldBounds().center - l.min()) / l.size();
}

TEST_F(ComparedDoorTest, TheCopysHandleStandsWhereTheDoorItselfWouldHaveIt) {
    DoorConfiguration rechts = kOther, vesper{"Vesper", "Vesper_E01", "", "Lyra_inox", "links", false, "", {0, 0}};
    rechts.draairichting = "rechts";
    rechts.maat = {930, 2315};
    for (const DoorConfiguration& other : {kOther, rechts, vesper}) {
        // the door itself in that configuration is the truth
        current->apply(other);
        engine->step();
        const MeshRenderer* item = current->beslagManager->getBeslag(other.beslag)->getComponent<MeshRenderer>();
        // Measured while the other door is still applied; after kShown is applied again, the item
        // is used for its mesh only.
        const Vec3 expected = handleOnLeaf(*item, rendererOf(other));

        current->apply(kShown);
        engine->step();
        compared->show("Eerste", "Tweede", other);
        engine->step();
        ASSERT_TRUE(compared->model()) << other.door;
        const MeshRenderer* front = nullptr;
        // The copy carries the handle on both faces; the one with the smaller z is taken as the
        // front. With centres at z -0.05 and 0.05 the first one wins, whatever order the renderers
        // come in.
        for (const MeshRenderer* r : compared->model()->getComponentsInChildren<MeshRenderer>())
            if (r->mesh == item->mesh && (!front || r->worldBounds().center.z < front->worldBounds().center.z)) front = r;
        ASSERT_TRUE(front) << other.door;
        const Vec3 onCopy = handleOnLeaf(*front, *compared->leafModel());
        // A tolerance of 0.01 is 1 % of the leaf: 9.3 on a width of 930. Depth is not compared.
        EXPECT_NEAR(onCopy.x, expected.x, 0.01f) << other.door << " " << other.draairichting;
        EXPECT_NEAR(onCopy.y, expected.y, 0.01f) << other.door << " " << other.draairichting;
    }
}

TEST_F(ComparedDoorTest, LeavingTheComparisonTakesTheCopyAway) {
    compared->show("Eerste", "Tweede", kOther);
    engine->step();
    ASSERT_TRUE(compared->model());

    // Just the panel changes here; the test does not tell compared to clear the copy, so it has to
    // be gone by the next frame because its panel was left.
    compared->sheets->navigateToPanel(0);
    engine->step();
    EXPECT_EQ(compared->model(), nullptr);
    EXPECT_FALSE(compared->labels[0]->gameObject().activeInScene());
}

TEST_F(ComparedDoorTest, ADoorTheCatalogueLacksReplacesTheCopyByNone) {
    compared->show("Eerste", "Tweede", kOther);
    engine->step();
    ASSERT_TRUE(compared->model());

    // A valid copy stands first, so the test tells replacing from never having made one: a copy
    // that stayed would show the earlier door for a configuration that has none.
    DoorConfiguration gone = kOther;
    gone.door = "Kestrel_Weg";
    compared->show("Eerste", "Tweede", gone);
    engine->step();
    EXPECT_EQ(compared->model(), nullptr);
    EXPECT_FALSE(compared->labels[1]->gameObject().activeInScene());
}

} // namespace
} // namespace ds
