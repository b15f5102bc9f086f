#include "platform/render/OpaqueCover.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace ds {
namespace {

TEST(OpaqueCover, TheFrameShrinksByAreasThatSpanItFromAnEdge) {
    const PixelRect frame{0, 0, 100, 200};
    struct Case {
        const char* name;
        std::vector<PixelRect> opaque;
        PixelRect expected;
    };
    const Case cases[] = {
        {"nothing opaque", {}, frame},
        {"a bar at the top and one at the bottom", {{0, 180, 100, 20}, {0, 0, 100, 30}}, {0, 30, 100, 150}},
        {"a bar wider than the frame", {{-10, 190, 120, 40}}, {0, 0, 100, 190}},
        {"side panels", {{0, 0, 10, 200}, {80, 0, 20, 200}}, {10, 0, 70, 200}},
        // each bar reaches the edge only once the one below it has gone
        {"stacked bars, the outer listed last", {{0, 20, 100, 20}, {0, 0, 100, 20}}, {0, 40, 100, 160}},
        // it does not cover the pixels at its sides, so it leaves the frame whole
        {"a bar short of the full width", {{0, 0, 99, 50}}, frame},
        {"a box in the middle", {{20, 20, 60, 60}}, frame},
        {"an empty area", {{0, 0, 100, 0}}, frame},
        {"a sheet over all of it", {{0, 0, 100, 200}}, {0, 0, 0, 0}},
        {"a panel narrowing the frame, then a bar spanning what is left",
         {{0, 150, 60, 50}, {60, 0, 40, 200}}, {0, 0, 60, 150}},
    };
    for (const Case& c : cases) EXPECT_EQ(uncoveredArea(frame, c.opaque), c.expected) << c.name;
}

// A layout made for 1080 px across, shown on a screen 320 px across: a sheet stands on a menu bar
// and their shared edge falls inside a pixel row that neither covers wholly. As laid out, the
// uncovered part is still the band between the header and the sheet.
TEST(OpaqueCover, BarsOfALayoutScaledToAnOddScreenStillSpanIt) {
    Engine engine;
    Input input{engine, std::make_unique<ScriptedInputSource>()};
    auto& state = static_cast<ScriptedInputSource*>(input.source())->state;
    state.screenWidth = 320;
    state.screenHeight = 659;
    engine.step();
    GameObject* root = engine.scene().createObject("canvas", nullptr, std::make_unique<RectTransform>());
    root->addComponent<Canvas>()->matchWidthOrHeight = 0;
    // a full-width bar at the top (anchor 1) or bottom (anchor 0), offset from that edge
    auto bar = [&](const char* name, float anchor, float offset, float height) {
        GameObject* go = engine.scene().createObject(name, &root->transform(), std::make_unique<RectTransform>());
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.setAnchorMin({0, anchor});
        rt.setAnchorMax({1, anchor});
        rt.setPivot({0.5f, anchor});
        rt.setSizeDelta({0, height});
        rt.setAnchoredPosition({0, offset});
        return go->addComponent<Image>();
    };
    bar("header", 1, 0, 168);
    const Image* menu = bar("menu", 0, 0, 168);
    const Image* sheet = bar("sheet", 0, 168, 1120);
    engine.step();
    Canvas::refreshAll();
    EXPECT_LT(opaqueArea(*menu)->y + opaqueArea(*menu)->height, opaqueArea(*sheet)->y)
        << "the renderer's count leaves the shared row to neither";
    const PixelRect open = uncoveredByOpaqueUi({0, 0, 320, 659});
    EXPECT_EQ(open.x, 0);
    EXPECT_EQ(open.width, 320);
    EXPECT_EQ(open.y, 382);                    // 1288 x 320 / 1080 = 381.6
    EXPECT_EQ(open.y + open.height, 659 - 50); // 168 x 320 / 1080 = 49.8
}

} // namespace
} // namespace ds
