/*
 * Renders leaves to small bitmaps and checks colour, transparency and repeatability. The fixture
 * registers the types and clears the asset cache before it starts the renderer, and its render
 * helper goes from leaf code to picture. A failed render shows as an empty bitmap with an error
 * text.
 */
#include "ThumbnailRenderer.h"

#include "platform/image/Bitmap.h"
#include "platform/assets/AssetLibrary.h"
#include "player/AppTypes.h"

#include <gtest/gtest.h>

namespace ds::content {
namespace {

class ThumbnailRendererTest : public testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        AssetLibrary::global().clearCache(); // shared materials as their files say, whatever ran before
        renderer = ThumbnailRenderer::start();
        ASSERT_TRUE(renderer);
    }
    Bitmap render(const char* leaf, int rodWidth = 0) {
        std::string error;
        Bitmap picture = renderer->render(makeLeaf(*parseLeafDesign(leaf, rodWidth, error)), 60, 120, error);
        EXPECT_FALSE(picture.empty()) << error;
        return picture;
    }
    std::unique_ptr<ThumbnailRenderer> renderer;
};

TEST_F(ThumbnailRendererTest, AWhiteDoorReadsWhiteOnATransparentGround) {
    const Bitmap p = render("flat");
    ASSERT_EQ(p.width, 60);
    ASSERT_EQ(p.height, 120);
    const Color centre = p.pixel(30, 60);
    EXPECT_EQ(centre.a, 1.0f);
    // the paint is #F1ECE1: the front face must not turn grey under the light
    EXPECT_GT(centre.r, 0.85f);
    EXPECT_GT(centre.g, 0.83f);
    EXPECT_EQ(p.pixel(1, 1).a, 0.0f) << "around the door the tile shows what lies below it";
    EXPECT_EQ(p.pixel(58, 118).a, 0.0f);
}

TEST_F(ThumbnailRendererTest, AChangedModelGivesAChangedTile) {
    const Bitmap flat = render("flat");
    // Both pictures come from one renderer, so this also fails if a render leaves something behind
    // that changes the next.
    EXPECT_EQ(render("flat").pixels, flat.pixels) << "the same model gives the same tile";
    EXPECT_NE(render("panels:2").pixels, flat.pixels);
    EXPECT_NE(render("glass:3", 20).pixels, render("glass:3", 40).pixels) << "wider rods show";
}

TEST_F(ThumbnailRendererTest, AMissingMaterialIsNamed) {
    // The geometry is valid here; the material path is the one thing that cannot be found.
    Model model = makeLeaf(LeafDesign{});
    model.materials = {"materials/nothing.json"};
    std::string error;
    EXPECT_TRUE(renderer->render(model, 20, 20, error).empty());
    EXPECT_NE(error.find("materials/nothing.json"), std::string::npos) << error;
}

} // namespace
} // namespace ds::content
