/*
 * Tests how a recorded frame is compared with the one before it to find the rectangle that must be
 * drawn again. The fixture records clears, clips, viewports, sprites and a mesh into
 * FrameCommands, and changedArea is asked for the area between two recordings; no pixels are read
 * back. The GL context and renderer serve here to create the mesh. Each table row names a part the
 * area must cover and a part it must leave out.
 */
#include "platform/render/FrameCommands.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace ds {
namespace {

constexpr int kWidth = 200, kHeight = 100;

// The corners run from (x0, y0) by way of (x0, y1) and (x1, y1) to (x1, y0), with texture
// coordinates from 0 to 1 to match.
std::array<SpriteVertex, 4> quad(float x0, float y0, float x1, float y1, uint32_t color = 0xffffffffu) {
    return {SpriteVertex{Vec3(x0, y0, 0), Vec2(0, 0), color}, SpriteVertex{Vec3(x0, y1, 0), Vec2(0, 1), color},
            SpriteVertex{Vec3(x1, y1, 0), Vec2(1, 1), color}, SpriteVertex{Vec3(x1, y0, 0), Vec2(1, 0), color}};
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return intersect(outer, inner) == inner;
}

// What changed between two frames decides what is drawn again: too small an area leaves stale
// pixels on the screen, too large one costs the frame it was meant to save.
class FrameCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        context = createHeadlessGlContext();
        ASSERT_NE(context, nullptr);
        renderer = createGlRenderer();
        ASSERT_NE(renderer, nullptr);
        // A unit square, drawn facing the eye 4 m ahead, about 22 pixels wide.
        mesh = renderer->createMesh({.positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
                                     .normals = {},
                                     .uvs = {},
                                     .indices = {0, 1, 2, 0, 2, 3}});
        ASSERT_NE(mesh, nullptr);
    }

    // A frame that clears, then draws what change adds.
    FrameCommands frame(const std::function<void(FrameCommands&)>& change = {}) const {
        FrameCommands f;
        f.begin(kWidth, kHeight);
        f.clear(true, true, {0, 0, 0, 1});
        if (change) change(f);
        return f;
    }
    void drawMesh(FrameCommands& f, float x, float z = 4) const {
        // At 4 m, half the view is 4 * tan(30 degrees) = 2.31 high and takes 50 pixels, so one
        // unit takes 21.7. Placed at x = -1 and then at x = 1, the square spans 67.5 to 132.5 over
        // the two frames, which holds the 68 to 132 asked for below.
        const Mat4 projection = glm::perspectiveLH(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 50.0f);
        f.drawMesh(*mesh, glm::translate(Mat4(1), Vec3(x, 0, z)), projection, Surface{}, Lighting{});
    }
    void drawTile(FrameCommands& f, float x, uint32_t color = 0xffffffffu) const {
        // One unit is one pixel here, with y counted from the bottom; the tile fills x to x + 20
        // across and 10 to 30 up.
        f.drawSprites(glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f), nullptr,
                      quad(x, 10, x + 20, 30, color));
    }

    // Members are destroyed in reverse order: the mesh, the renderer, then the context. GL objects
    // need their context alive, so this order of declaration has to stay.
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<GpuMesh> mesh;
};

TEST_F(FrameCommandsTest, TheChangedAreaHoldsWhatMovedAndNoMore) {
    const PixelRect whole{0, 0, kWidth, kHeight};
    // The tile's own 20 pixels with a margin of one on each side: 20 to 40 becomes 19 to 41.
    const PixelRect tileAt20{19, 9, 22, 22}, tileAt100{99, 9, 22, 22};
    struct Case {
        const char* name;
        std::function<void(FrameCommands&)> last, now;
        PixelRect mustHold, mustMiss;
    };
    // With clips ending at 25 and 35, the tile shows from 20 to 25 and from 20 to 35, so the area
    // must hold 20 to 35 and stay off 36 and beyond. A viewport of half the size puts the tile at
    // 10 to 20 across and 5 to 15 up. At z = 0 the mesh lies in the plane of the eye, where
    // dividing by depth gives no screen box, so the whole viewport counts.
    const Case cases[] = {
        {"a tile moved: both places", [&](FrameCommands& f) { drawTile(f, 20); },
         [&](FrameCommands& f) { drawTile(f, 100); }, enclose(tileAt20, tileAt100), {150, 50, 10, 10}},
        {"a tile changed colour: its place", [&](FrameCommands& f) { drawTile(f, 20); },
         [&](FrameCommands& f) { drawTile(f, 20, 0xff0000ffu); }, tileAt20, {60, 50, 10, 10}},
        {"a tile added", [&](FrameCommands& f) { drawTile(f, 20); },
         [&](FrameCommands& f) { drawTile(f, 20); drawTile(f, 100); }, tileAt100, tileAt20},
        {"a tile taken away", [&](FrameCommands& f) { drawTile(f, 20); drawTile(f, 100); },
         [&](FrameCommands& f) { drawTile(f, 100); }, tileAt20, tileAt100},
        {"a clip that cuts the tile differently: the clips' part",
         [&](FrameCommands& f) { f.setClip(PixelRect{0, 0, 25, 100}); drawTile(f, 20); },
         [&](FrameCommands& f) { f.setClip(PixelRect{0, 0, 35, 100}); drawTile(f, 20); }, {20, 10, 15, 20},
         {36, 0, 100, 100}},
        {"a clip that leaves the tile whole changes nothing",
         [&](FrameCommands& f) { f.setClip(PixelRect{0, 0, 100, 100}); drawTile(f, 20); },
         [&](FrameCommands& f) { f.setClip(PixelRect{0, 0, 150, 100}); drawTile(f, 20); }, {}, whole},
        {"the same tile through another viewport", [&](FrameCommands& f) { drawTile(f, 20); },
         [&](FrameCommands& f) { f.setViewport({0, 0, 100, 50}); drawTile(f, 20); }, {10, 5, 10, 10}, {150, 50, 10, 10}},
        {"a mesh moved: its screen box, old and new", [&](FrameCommands& f) { drawMesh(f, -1); },
         [&](FrameCommands& f) { drawMesh(f, 1); }, {68, 40, 64, 20}, {0, 0, 60, 100}},
        {"a mesh reaching behind the eye: the whole viewport", [&](FrameCommands& f) { drawMesh(f, 0); },
         [&](FrameCommands& f) { drawMesh(f, 0, 0); }, whole, {}},
    };
    for (const Case& c : cases) {
        const FrameCommands last = frame(c.last), now = frame(c.now);
        const std::optional<PixelRect> area = now.changedArea(last);
        // No value means the two frames cannot be compared and everything is drawn; an empty
        // rectangle means that nothing changed.
        ASSERT_TRUE(area) << c.name;
        EXPECT_TRUE(contains(*area, c.mustHold)) << c.name;
        EXPECT_TRUE(intersect(*area, c.mustMiss).empty()) << c.name;
    }
    EXPECT_TRUE(frame([&](FrameCommands& f) { drawTile(f, 20); })
                    .changedArea(frame([&](FrameCommands& f) { drawTile(f, 20); }))
                    ->empty())
        << "the same frame twice";
    FrameCommands larger;
    larger.begin(kWidth + 1, kHeight);
    EXPECT_FALSE(frame().changedArea(larger)) << "another size is drawn whole";
}

} // namespace
} // namespace ds
