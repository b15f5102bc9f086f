/*
 * Drives the OpenGL renderer directly, without engine or scene, in a headless context, and checks
 * the frames it reads back. A test creates its textures and meshes, draws between beginFrame and
 * endFrame, and then reads the frame. Positions given to the renderer, its clips and its viewports
 * count from the bottom left, while pixels are read with rows counted from the top, so y 10 in a
 * frame 100 high is row 89.
 */
#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ds {
namespace {

using Rgba = std::array<int, 4>;

// Returns all four channels as ints, so that gtest prints numbers. The position must lie inside
// the frame, as it is not checked.
Rgba pixelAt(const FramePixels& f, int x, int yFromTop) {
    const uint8_t* p = f.rowFromTop(yFromTop) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Lies in the z = 0 plane. The default colour is opaque white, which leaves a texture's own
// colours as they are.
SpriteVertex vertex(float x, float y, float u, float v, uint32_t color = 0xffffffffu) {
    return {Vec3(x, y, 0), Vec2(u, v), color};
}

// The corners run lower left, upper left, upper right, lower right, and the corner radii further
// down follow the same order. v is 1 at the top edge, where a texture's first row is expected to
// show.
std::array<SpriteVertex, 4> quad(float x0, float y0, float x1, float y1, uint32_t color = 0xffffffffu) {
    return {vertex(x0, y0, 0, 0, color), vertex(x0, y1, 0, 1, color), vertex(x1, y1, 1, 1, color),
            vertex(x1, y0, 1, 0, color)};
}

class GlRendererTest : public testing::Test {
protected:
    void SetUp() override {
        context = createHeadlessGlContext();
        ASSERT_NE(context, nullptr) << "headless EGL must work here (Mesa's llvmpipe)";
        // Created after the context, because OpenGL calls need a current one.
        renderer = createGlRenderer();
        ASSERT_NE(renderer, nullptr);
    }
    // Maps pixels to clip space with y upwards: for a width of 100, x 0 becomes -1, x 50 becomes 0
    // and x 100 becomes 1.
    Mat4 pixels(int w, int h) const { return glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f); }

    // Declared before the renderer so that it is destroyed after it: the renderer's GL objects
    // need the context while they are being released.
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(GlRendererTest, ClearsTheViewportOnly) {
    renderer->beginFrame(64, 32);
    renderer->clear(true, true, {0, 0, 1, 1});
    renderer->setViewport({0, 0, 32, 32}); // the left half
    // OpenGL's own clear disregards the viewport and is limited only by the scissor, so the
    // renderer has to do the limiting itself; otherwise this red would fill the whole frame.
    renderer->clear(true, false, {1, 0, 0, 1});
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    ASSERT_EQ(f.width, 64);
    ASSERT_EQ(f.height, 32);
    EXPECT_EQ(pixelAt(f, 5, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(f, 40, 5), (Rgba{0, 0, 255, 255}));
}

TEST_F(GlRendererTest, SpritesLandWhereTheirPixelsSayAndObeyTheClip) {
    renderer->beginFrame(100, 100);
    renderer->clear(true, true, {0, 0, 0, 1});
    auto lowerLeft = quad(0, 0, 50, 50, packColor({0, 1, 0, 1}));
    renderer->drawSprites(pixels(100, 100), nullptr, lowerLeft);
    // Set between the two draws, so it cuts only the second quad: x 50 to 75 of its 50 to 100.
    renderer->setClip(PixelRect{50, 50, 25, 50}); // only the left half of the upper-right quad
    auto upperRight = quad(50, 50, 100, 100, packColor({1, 1, 1, 1}));
    renderer->drawSprites(pixels(100, 100), nullptr, upperRight);
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    EXPECT_EQ(pixelAt(f, 10, 90), (Rgba{0, 255, 0, 255})) << "y grows upwards: lower-left is at the bottom";
    // Column 60 lies inside the clip and column 90 outside it, both within the quad, so the black
    // at 90 can only come from the clip.
    EXPECT_EQ(pixelAt(f, 60, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(f, 90, 10), (Rgba{0, 0, 0, 255})) << "clipped away";
    EXPECT_EQ(pixelAt(f, 10, 10), (Rgba{0, 0, 0, 255}));
}

TEST_F(GlRendererTest, TexturesShowTheirTopRowAtTheTopAndBlendByAlpha) {
    // 2x2: top row red, green; bottom row blue, half-transparent white.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // Pixelated filtering keeps each texel a plain block of 20 x 20 pixels, so the samples well
    // inside them have exact colours.
    auto texture = renderer->createTexture(2, 2, texels, TextureFilter::Pixelated);
    ASSERT_NE(texture, nullptr);
    renderer->beginFrame(40, 40);
    renderer->clear(true, true, {0, 0, 0, 1});
    auto all = quad(0, 0, 40, 40);
    renderer->drawSprites(pixels(40, 40), texture.get(), all);
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    EXPECT_EQ(pixelAt(f, 5, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(f, 35, 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(f, 5, 35), (Rgba{0, 0, 255, 255}));
    // White with alpha 128 over black gives 255 x 128 / 255 = 128 in each channel; the tolerance
    // allows for rounding in the blend.
    Rgba blended = pixelAt(f, 35, 35);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(blended[c], 128, 2);
}

// Compares each pixel of the frame with roundedRectCoverage, computed on the CPU, so the shader
// and that function must describe the same outline.
TEST_F(GlRendererTest, RoundedQuadsCutTheirCornersWithAnAntialiasedEdge) {
    constexpr int kWidth = 120, kHeight = 70;
    // Leaves a margin of 10 pixels on each side, so that paint outside the outline would be
    // noticed too.
    const Rect r{10, 10, 100, 50};
    struct Case {
        const char* name;
        CornerRadii radii;
    };
    // Radii of 999 are far more than a quad 50 pixels high has room for. The case checks that the
    // drawing and the coverage function reduce them in the same way.
    const Case cases[] = {{"top only", {0, 20, 20, 0}}, {"each its own", {4, 12, 24, 0}}, {"a pill", {999, 999, 999, 999}}};
    for (const Case& c : cases) {
        renderer->beginFrame(kWidth, kHeight);
        renderer->clear(true, true, {0, 0, 0, 1});
        auto shape = quad(r.x, r.y, r.x + r.width, r.y + r.height);
        // Works on the four vertices in place, so it has to come between building the quad and
        // drawing it.
        roundQuad(shape, c.radii);
        renderer->drawSprites(pixels(kWidth, kHeight), nullptr, shape);
        renderer->endFrame();
        const FramePixels f = renderer->readFrame();
        // every pixel as the outline's coverage of it says: the corners see-through, the arcs soft
        int worst = 0, soft = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Coverage is taken at the pixel's centre, hence the 0.5. The shape is white on
                // black, so the red channel is simply 255 times the coverage.
                const float expected = 255 * roundedRectCoverage(r, c.radii, {x + 0.5f, y + 0.5f});
                // The loop's y counts from the bottom like the rectangle does, so it is turned
                // over for the read: y 0 is row 69.
                const int drawn = pixelAt(f, x, kHeight - 1 - y)[0];
                // Adding 0.5 before the cut to int rounds to the nearest: a difference of 2.4
                // counts as 2 and passes, 2.5 counts as 3 and fails.
                worst = std::max(worst, int(std::abs(float(drawn) - expected) + 0.5f));
                // Counts the partly covered pixels. Without some of them, a hard edge on both
                // sides of the comparison would go unnoticed.
                soft += drawn > 0 && drawn < 255;
            }
        EXPECT_LE(worst, 2) << c.name;
        EXPECT_GT(soft, 10) << c.name << ": the arcs are antialiased";
    }
    // the square corner of the top-only case, and the cut one beside it
    renderer->beginFrame(kWidth, kHeight);
    renderer->clear(true, true, {0, 0, 0, 1});
    auto topOnly = quad(r.x, r.y, r.x + r.width, r.y + r.height);
    roundQuad(topOnly, {0, 20, 20, 0});
    renderer->drawSprites(pixels(kWidth, kHeight), nullptr, topOnly);
    renderer->endFrame();
    const FramePixels f = renderer->readFrame();
    // Row 59 is y 10, so this is the quad's outermost pixel in that corner. The next check reads y
    // 59, the quad's top row, where a radius of 20 cuts the corner away.
    EXPECT_EQ(pixelAt(f, 10, kHeight - 11), (Rgba{255, 255, 255, 255})) << "lower-left stays square";
    EXPECT_EQ(pixelAt(f, 11, kHeight - 60), (Rgba{0, 0, 0, 255})) << "upper-left is cut";
}

TEST_F(GlRendererTest, TextureUpdatesReplaceARectangle) {
    // Created without pixel data; what the update below does not touch has to show black over the
    // black clear.
    auto texture = renderer->createTexture(4, 4, nullptr, TextureFilter::Pixelated);
    ASSERT_NE(texture, nullptr);
    const uint8_t yellow[] = {255, 255, 0, 255, 255, 255, 0, 255};
    // Each texel covers 10 x 10 pixels, so the yellow must fill columns 20 to 39 of rows 0 to 9.
    // The checks look inside it, to its left in the same rows, and below it in the same columns.
    renderer->updateTexture(*texture, 2, 0, 2, 1, yellow); // top row, right half
    renderer->beginFrame(40, 40);
    renderer->clear(true, true, {0, 0, 0, 1});
    auto all = quad(0, 0, 40, 40);
    renderer->drawSprites(pixels(40, 40), texture.get(), all);
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    EXPECT_EQ(pixelAt(f, 35, 2), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(pixelAt(f, 5, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(f, 35, 30), (Rgba{0, 0, 0, 255}));
}

MeshData unitQuadFacingMinusZ() {
    // A quad in the z = 0 plane whose normals face the viewer standing at -z.
    MeshData d;
    // One normal and one uv per position, and two triangles that share the diagonal from corner 0
    // to corner 2. Seen from -z the corners run clockwise. The test of unusable data starts from
    // this mesh and breaks one rule at a time.
    d.positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    d.normals.assign(4, Vec3(0, 0, -1));
    d.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    d.indices = {0, 1, 2, 0, 2, 3};
    return d;
}

TEST_F(GlRendererTest, MeshesAreLitByTheLightAndTheAmbient) {
    auto mesh = renderer->createMesh(unitQuadFacingMinusZ());
    ASSERT_NE(mesh, nullptr);
    // Left-handed view from z = -5 looking along +z.
    Mat4 view = glm::lookAtLH(Vec3(0, 0, -5), Vec3(0, 0, 0), Vec3(0, 1, 0));
    // Left-handed to match the view, with depth from -1 to 1 as OpenGL's clip space has it by
    // default.
    Mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(40.0f), 1.0f, 0.1f, 100.0f) * view;
    struct Case {
        const char* name;
        bool lit;
        Vec3 lightDirection;
        int expectedRed;
    };
    // The red is 200 x (ambient + light x facing). Light travelling along +z meets the normal at
    // -z head on: 200 x (0.5 + 0.5) = 200. From behind, the light adds nothing and 200 x 0.5 = 100
    // is left.
    const Case cases[] = {
        {"unlit shows the plain colour", false, {0, 0, 1}, 200},
        {"light from the viewer adds fully", true, {0, 0, 1}, 200},
        {"light from behind leaves the ambient", true, {0, 0, -1}, 100},
    };
    for (const Case& c : cases) {
        renderer->beginFrame(32, 32);
        renderer->clear(true, true, {0, 0, 0, 1});
        Lighting lighting;
        lighting.direction = c.lightDirection;
        lighting.lightColor = {0.5f, 0.5f, 0.5f, 1};
        lighting.ambient = {0.5f, 0.5f, 0.5f, 1};
        Surface surface;
        surface.color = {200 / 255.0f, 0, 0, 1};
        surface.lit = c.lit;
        renderer->drawMesh(*mesh, Mat4(1), viewProjection, surface, lighting);
        renderer->endFrame();
        FramePixels f = renderer->readFrame();
        EXPECT_NEAR(pixelAt(f, 16, 16)[0], c.expectedRed, 2) << c.name;
        // At distance 5 the view reaches 5 x tan 20 = 1.82 from the centre and the quad only 1, so
        // the corner keeps the clear's black.
        EXPECT_EQ(pixelAt(f, 0, 0)[0], 0) << c.name << ": the quad does not fill the frame";
    }
}

TEST_F(GlRendererTest, NearerMeshesHideFartherOnes) {
    auto mesh = renderer->createMesh(unitQuadFacingMinusZ());
    ASSERT_NE(mesh, nullptr);
    Mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(40.0f), 1.0f, 0.1f, 100.0f) *
                          glm::lookAtLH(Vec3(0, 0, -5), Vec3(0, 0, 0), Vec3(0, 1, 0));
    Surface nearSurface{.color = {0, 1, 0, 1}, .lit = false};
    Surface farSurface{.color = {1, 0, 0, 1}, .lit = false};
    renderer->beginFrame(32, 32);
    renderer->clear(true, true, {0, 0, 0, 1});
    // The nearer quad, 4 from the eye, is drawn first and the one at 6 after it. Without a depth
    // test the later red would cover the green.
    renderer->drawMesh(*mesh, glm::translate(Mat4(1), Vec3(0, 0, -1)), viewProjection, nearSurface, {});
    renderer->drawMesh(*mesh, glm::translate(Mat4(1), Vec3(0, 0, 1)), viewProjection, farSurface, {});
    renderer->endFrame();
    EXPECT_EQ(pixelAt(renderer->readFrame(), 16, 16), (Rgba{0, 255, 0, 255}));
}

// Each case breaks one rule of otherwise usable data, or has no data at all, and must give null
// together with exactly one logged error.
TEST_F(GlRendererTest, RejectsUnusableMeshData) {
    struct Case {
        const char* name;
        MeshData data;
    };
    MeshData outOfRange = unitQuadFacingMinusZ();
    // Four positions allow the indices 0 to 3, so 4 is the first one out of range. Taking one
    // index away below leaves five, which is one triangle and two thirds.
    outOfRange.indices[5] = 4;
    MeshData partial = unitQuadFacingMinusZ();
    partial.indices.pop_back();
    MeshData fewNormals = unitQuadFacingMinusZ();
    fewNormals.normals.pop_back();
    const Case cases[] = {{"empty", MeshData{}},
                          {"index beyond the positions", outOfRange},
                          {"incomplete triangle", partial},
                          {"fewer normals than positions", fewNormals}};
    for (const Case& c : cases) {
        // Made anew for each case, so the count of one error belongs to this case alone.
        LogCapture log;
        EXPECT_EQ(renderer->createMesh(c.data), nullptr) << c.name;
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << c.name;
    }
}

// A reduced view paints its area in squares of 1/scale pixels, each the colour its one pixel drew;
// clips and viewports keep meaning frame pixels, and the frame outside the area keeps its colour.
TEST_F(GlRendererTest, AReducedViewPaintsItsAreaInSquaresOfItsPixels) {
    renderer->beginFrame(64, 64);
    renderer->clear(true, true, {0, 0, 1, 1});
    renderer->beginReducedView({0, 16, 64, 48}, 0.5f); // all but the bottom 16 rows, 32x24 pixels
    renderer->clear(true, true, {1, 0, 0, 1});
    // Reaches down to y 0 on purpose, below the area that starts at y 16, to show that drawing in
    // the reduced view does not spill out of it.
    auto left = quad(0, 0, 32, 64, packColor({0, 1, 0, 1}));
    renderer->drawSprites(pixels(64, 64), nullptr, left);
    // Given in frame pixels although the view has half as many: 8 x 8 frame pixels are 4 x 4 of
    // the view's own, and the area's start at y 16 has to be taken off as well.
    renderer->setClip(PixelRect{40, 40, 8, 8});
    auto clipped = quad(32, 0, 64, 64, packColor({1, 1, 1, 1}));
    renderer->drawSprites(pixels(64, 64), nullptr, clipped);
    renderer->setClip(std::nullopt);
    renderer->endReducedView();
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    // Row 47 is y 16, the area's lowest row, and columns 31 and 32 are the two sides of the quad's
    // edge. Exact colours there show that the view is enlarged without mixing neighbouring pixels.
    const struct {
        int x, yFromTop;
        Rgba expected;
        const char* why;
    } cases[] = {
        {5, 60, {0, 0, 255, 255}, "below the area: the frame's own clear"},
        {5, 10, {0, 255, 0, 255}, "the quad over the left half"},
        {31, 47, {0, 255, 0, 255}, "its last column, at the foot of the area"},
        {32, 47, {255, 0, 0, 255}, "the reduced view's clear beside it"},
        {44, 20, {255, 255, 255, 255}, "inside the clip"},
        {50, 20, {255, 0, 0, 255}, "outside the clip"},
    };
    for (const auto& c : cases) EXPECT_EQ(pixelAt(f, c.x, c.yFromTop), c.expected) << c.why;
}

// A line one frame pixel wide is drawn in the reduced view's pixels: two frame pixels wide, or none.
TEST_F(GlRendererTest, AReducedViewHasFewerPixels) {
    renderer->beginFrame(64, 64);
    renderer->beginReducedView({0, 0, 64, 64}, 0.5f);
    renderer->clear(true, true, {0, 0, 0, 1});
    // The lines start at x 1, 5, 9 and so on. A reduced pixel covering columns 0 and 1 has its
    // centre at x 1, exactly on a line's edge, so the test asks only that some lines show and not
    // how many.
    for (float x = 1; x < 64; x += 4) {
        auto line = quad(x, 0, x + 1, 64, packColor({1, 1, 1, 1}));
        renderer->drawSprites(pixels(64, 64), nullptr, line);
    }
    renderer->endReducedView();
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    int lit = 0;
    for (int x = 0; x < 64; x += 2) {
        EXPECT_EQ(pixelAt(f, x, 30), pixelAt(f, x + 1, 30)) << "columns " << x << " and " << x + 1 << " are one pixel";
        // Columns that are all black would also be equal in pairs; this count makes sure that
        // lines were drawn.
        lit += pixelAt(f, x, 30)[0] > 0;
    }
    EXPECT_GT(lit, 0) << "the lines are there";
}

// A repeating texture seen smaller than its size shows the average of its texels (its smaller levels
// are there), not the one texel that happens to fall on each pixel.
TEST_F(GlRendererTest, ARepeatingTextureSeenSmallShowsItsAverage) {
    std::vector<uint8_t> stripes(64 * 64 * 4);
    for (size_t i = 0; i < 64 * 64; ++i) {
        // i % 64 is the column, so even columns are black and odd ones white, and the average is
        // 127.5.
        const uint8_t v = (i % 64) % 2 ? 255 : 0;
        stripes[i * 4] = stripes[i * 4 + 1] = stripes[i * 4 + 2] = v;
        stripes[i * 4 + 3] = 255;
    }
    // 64 texels end up on 16 pixels, four to a pixel in each direction: two black and two white
    // columns.
    auto texture = renderer->createTexture(64, 64, stripes.data(), TextureFilter::Smooth, TextureWrap::Repeat);
    ASSERT_NE(texture, nullptr);
    renderer->beginFrame(16, 16);
    renderer->clear(true, true, {1, 0, 0, 1});
    auto all = quad(0, 0, 16, 16);
    renderer->drawSprites(pixels(16, 16), texture.get(), all);
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    for (int x : {3, 8, 12}) {
        const Rgba p = pixelAt(f, x, 8);
        EXPECT_NEAR(p[0], 128, 6) << x;
        // The clear has red 255 and blue 0, so equal channels show that the texture covered the
        // pixel.
        EXPECT_EQ(p[0], p[2]) << "grey, not the clear's red";
    }
}

} // namespace
} // namespace ds
