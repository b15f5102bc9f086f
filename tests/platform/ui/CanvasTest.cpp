/*
 * Checks how a Canvas maps its layout units onto screens of different sizes, and in what order it
 * lists the graphics below it. The fixture owns an engine and an input with a scripted source. A
 * test writes the screen size into that source's state and steps the engine before it reads scale
 * factors, rectangles or font sizes.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace ds {
namespace {

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : input(engine, std::make_unique<ScriptedInputSource>()) {}
    // The cast holds because the constructor gave the input a ScriptedInputSource; a test that
    // swaps the source must not call this.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }
    // Objects made here carry a RectTransform, which is what makes the cast in rt() valid. A null
    // parent creates a root object.
    GameObject* ui(const char* name, GameObject* parent) {
        return engine.scene().createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
    }
    RectTransform& rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }
    Engine engine;
    Input input;
};

TEST_F(CanvasTest, ScalesTheReferenceResolutionOntoTheScreen) {
    struct Case { int width, height; float match; float scale; };
    // Match 0 follows the width and 1 the height, against a 1080x1920 reference. On 1080x1080 the
    // ratios are 1 and 0.5625; halfway gives 0.75, their geometric mean (the root of 0.5625), not
    // the average 0.78.
    const std::vector<Case> cases = {
        {1080, 1920, 0.5f, 1}, {540, 960, 0.5f, 0.5f}, {2160, 3840, 0, 2},
        {1080, 1080, 0, 1}, {1080, 1080, 1, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
    };
    GameObject* root = ui("canvas", nullptr);
    Canvas* canvas = root->addComponent<Canvas>();
    GameObject* box = ui("box", root);
    rt(box).setSizeDelta({100, 50});
    Image* image = box->addComponent<Image>();
    GameObject* corner = ui("corner", root);
    // With both anchors and the pivot at (1, 1), the box's upper-right corner sits on its parent's
    // at every scale.
    rt(corner).setAnchorMin({1, 1});
    rt(corner).setAnchorMax({1, 1});
    rt(corner).setPivot({1, 1});
    rt(corner).setSizeDelta({10, 10});
    Image* cornerImage = corner->addComponent<Image>();
    for (const auto& c : cases) {
        script().state.screenWidth = c.width;
        script().state.screenHeight = c.height;
        canvas->matchWidthOrHeight = c.match;
        engine.step();
        canvas->refreshLayout();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height << " match " << c.match;
        const Rect r = image->screenRect();
        EXPECT_NEAR(r.center().x, c.width / 2.0f, 1e-3f);
        EXPECT_NEAR(r.center().y, c.height / 2.0f, 1e-3f);
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f);
        EXPECT_NEAR(r.height, 50 * c.scale, 1e-3f);
        const Rect cr = cornerImage->screenRect();
        EXPECT_NEAR(cr.max().x, static_cast<float>(c.width), 1e-2f) << "anchored to the screen's upper-right corner";
        EXPECT_NEAR(cr.max().y, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(CanvasTest, GraphicsComeInTreeOrderAndLabelsScaleWithTheCanvas) {
    script().state.screenWidth = 540;
    script().state.screenHeight = 960;
    engine.step();
    GameObject* root = ui("canvas", nullptr);
    Canvas* canvas = root->addComponent<Canvas>();
    GameObject* back = ui("back", root);
    Image* backImage = back->addComponent<Image>();
    GameObject* title = ui("title", back);
    Label* label = title->addComponent<Label>();
    label->fontSize = 40;
    GameObject* hidden = ui("hidden", root);
    hidden->addComponent<Image>();
    hidden->setActive(false);
    GameObject* front = ui("front", root);
    Image* frontImage = front->addComponent<Image>();
    // A parent comes before its children and a whole subtree before the next sibling, so the label
    // inside back precedes front. The inactive object's image is left out.
    EXPECT_EQ(canvas->graphics(), (std::vector<Graphic*>{backImage, label, frontImage}));
    // 540x960 is half the reference in both directions, so size 40 becomes 20 pixels.
    EXPECT_FLOAT_EQ(label->pixelFontSize(), 20);
    ASSERT_NE(label->resolvedFont(), nullptr) << "labels fall back to the default font";
    EXPECT_GT(label->resolvedFont()->advance(U'D', 20), 0);
}

} // namespace
} // namespace ds
