/*
 * Checks font loading, line layout, glyph packing and drawing. Layout tests measure words with the
 * loaded font itself and derive box sizes from that, so the expected line breaks do not depend on
 * pixel widths written into the test. Laid-out glyphs then go to the atlas, which packs their
 * pixels into pages, and on to textured quads that a headless renderer draws and reads back. The
 * drawing tests need a GL context before the renderer, and the renderer before the glyph textures.
 */
#include "platform/font/Font.h"
#include "platform/font/GlyphAtlas.h"
#include "platform/font/TextLayout.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlyphTextures.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <map>

namespace ds {
namespace {

TEST(TextTest, FontFilesThatAreMissingOrNotFontsGiveAnError) {
    std::string error;
    EXPECT_EQ(Font::loadFile("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // Emptied so that the check after the next load cannot pass on the message of the first.
    error.clear();
    // A file that exists but holds plain text, which reaches the font parser rather than failing
    // at opening.
    EXPECT_EQ(Font::loadFile(DOORSIGHT_TEST_DIR "/CMakeLists.txt", error), nullptr);
    EXPECT_FALSE(error.empty());
}

std::u32string repeated(std::u32string_view s, int times) {
    std::u32string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

class TextLayoutTest : public testing::Test {
protected:
    // The assertion ends the test here when no default font loads, since the helpers below use the
    // face without checking it.
    void SetUp() override {
        face = Font::defaultFont();
        ASSERT_NE(face, nullptr);
    }
    // Adds up the advances plus the kerning between neighbours; the first letter has no left
    // neighbour and gets none. It measures at the style's current pixel size, so set that before
    // calling.
    float width(std::u32string_view s) {
        float w = 0;
        for (size_t i = 0; i < s.size(); ++i)
            w += face->advance(s[i], style.pixelSize) + (i ? face->kerning(s[i - 1], s[i], style.pixelSize) : 0);
        return w;
    }
    // Splits the text by the line number of each glyph. Glyph i is taken to be letter i of the
    // visible text, so the caller must first make sure both have the same length and that spaces
    // and newlines are left out.
    std::vector<std::u32string> lines(const TextLayout& layout, const std::u32string& visible) {
        std::vector<std::u32string> out(size_t(layout.lineCount));
        for (size_t i = 0; i < layout.glyphs.size(); ++i) out[size_t(layout.glyphs[i].line)] += visible[i];
        return out;
    }
    std::shared_ptr<Font> face;
    TextStyle style{.pixelSize = 20};
};

TEST_F(TextLayoutTest, BreaksLinesAtNewlinesAndBetweenWordsThatDoNotFit) {
    const float helloWorld = width(U"hello world");
    // One pixel wider than the wider word: either word fits alone, both together do not.
    const float oneWord = std::max(width(U"hello"), width(U"world")) + 1;
    struct Case {
        const char* name;
        std::u32string text;
        float boxWidth;
        bool wrap;
        std::vector<std::u32string> expected; // visible letters per line
    };
    // Half a pixel over the width of abc leaves room for three letters but not a fourth, so abcdef
    // splits into abc and def. The case of 500 lines is far taller than the 200 high box and still
    // expects all 1500 letters, as nothing is cut by height here.
    const Case cases[] = {
        {"fits on one line", U"hello world", helloWorld + 1, true, {U"helloworld"}},
        {"wraps between the words", U"hello world", oneWord, true, {U"hello", U"world"}},
        {"no wrapping overflows", U"hello world", oneWord, false, {U"helloworld"}},
        {"newline always breaks", U"hello\nworld", 1000, true, {U"hello", U"world"}},
        {"a long word breaks between letters", U"abcdef", width(U"abc") + 0.5f, true, {U"abc", U"def"}},
        {"spaces at a wrap are dropped", U"ab     cd", width(U"ab") + 1, true, {U"ab", U"cd"}},
        {"a word wider than the box after another", U"ab abcdef", width(U"abc") + 0.5f, true, {U"ab", U"abc", U"def"}},
        {"one word over many lines", repeated(U"abc", 500), width(U"abc") + 0.5f, true,
         std::vector<std::u32string>(500, U"abc")},
    };
    for (const Case& c : cases) {
        style.wrap = c.wrap;
        TextLayout layout = layoutText(*face, c.text, style, Vec2(c.boxWidth, 200));
        std::u32string visible;
        for (char32_t ch : c.text)
            if (ch != ' ' && ch != '\n') visible += ch;
        // Must hold before lines() runs, because that indexes the visible text by glyph number.
        ASSERT_EQ(layout.glyphs.size(), visible.size()) << c.name;
        EXPECT_EQ(lines(layout, visible), c.expected) << c.name;
    }
}

TEST_F(TextLayoutTest, EllipsisCutsWhatDoesNotFitAndEndsInsideTheBox) {
    const float lineHeight = face->metrics(style.pixelSize).lineHeight;
    // Wide enough for the longest single entry, including twee with the mark behind it, so the
    // mark costs that line no letters.
    const float words = std::max({width(U"twee\u2026"), width(U"drie"), width(U"vier")}) + 1;
    struct Case {
        const char* name;
        std::u32string text;
        Vec2 box;
        bool wrap, ellipsis;
        std::vector<std::u32string> expected; // drawn glyphs per line
    };
    // With room for two lines of the four words, drie and vier disappear and the mark closes the
    // second line. Where a space would come right before the mark, the space goes as well,
    // although the box had room for it.
    const Case cases[] = {
        {"text that fits is left alone", U"Binnendeur", {width(U"Binnendeur") + 1, 100}, false, true, {U"Binnendeur"}},
        {"a long line ends in the mark", U"Binnendeur Vesper", {width(U"Binnen\u2026") + 0.5f, 100}, false, true,
         {U"Binnen\u2026"}},
        {"spaces before the mark go", U"Deur Vesper", {width(U"Deur \u2026") + 0.5f, 100}, false, true, {U"Deur\u2026"}},
        {"wrapped lines past the height go", U"een twee drie vier", {words, 2 * lineHeight + 0.5f}, true, true,
         {U"een", U"twee\u2026"}},
        {"each line of several is cut", U"Binnendeur\nBinnendeur", {width(U"Binnen\u2026") + 0.5f, 200}, false, true,
         {U"Binnen\u2026", U"Binnen\u2026"}},
        {"a box narrower than the mark keeps the mark", U"Deur", {1, 100}, false, true, {U"\u2026"}},
        {"off, the text runs past the box", U"Binnendeur Vesper", {width(U"Binnen\u2026") + 0.5f, 100}, false, false,
         {U"BinnendeurVesper"}},
    };
    for (const Case& c : cases) {
        style.wrap = c.wrap;
        style.ellipsis = c.ellipsis;
        const TextLayout layout = layoutText(*face, c.text, style, c.box);
        // Read from the glyphs' own code points rather than from the source text, since the mark
        // is drawn but does not occur in that text.
        std::vector<std::u32string> shown(size_t(layout.lineCount));
        for (const PlacedGlyph& g : layout.glyphs) shown[size_t(g.line)] += g.codepoint;
        EXPECT_EQ(shown, c.expected) << c.name;
        // True for rows where something must have been removed: the ellipsis is on and the result
        // is not the single untouched word.
        const bool cut = c.expected != std::vector<std::u32string>{U"Binnendeur"} && c.ellipsis;
        EXPECT_EQ(layout.ellipsised, cut) << c.name;
        // A box 1 px wide cannot hold even the mark, which is kept anyway, so the bounds below do
        // not apply to it.
        if (!cut || c.box.x < width(U"\u2026")) continue;
        EXPECT_LE(layout.width, c.box.x) << c.name;
        EXPECT_LE(layout.height, c.box.y) << c.name;
        for (const PlacedGlyph& g : layout.glyphs)
            EXPECT_LE(g.pen.x + face->advance(g.codepoint, style.pixelSize), c.box.x + 0.01f) << c.name;
    }
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    const Vec2 box(300, 100);
    const float w = width(U"Deur");
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        float firstX;
        bool baselineInUpperHalf;
    };
    // Heights count from the bottom of the box, so a top-aligned line has its baseline above 50 of
    // 100. Centred text has its baseline under the middle, since most of a letter stands above the
    // baseline.
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, true},
        {HorizontalAlign::Center, VerticalAlign::Middle, (box.x - w) / 2, false},
        {HorizontalAlign::Right, VerticalAlign::Bottom, box.x - w, false},
    };
    for (const Case& c : cases) {
        style.horizontal = c.horizontal;
        style.vertical = c.vertical;
        TextLayout layout = layoutText(*face, U"Deur", style, box);
        ASSERT_EQ(layout.glyphs.size(), 4u);
        EXPECT_NEAR(layout.glyphs[0].pen.x, c.firstX, 0.01f);
        EXPECT_EQ(layout.glyphs[0].pen.y > box.y / 2, c.baselineInUpperHalf);
        EXPECT_GT(layout.glyphs[0].pen.y, 0);
        EXPECT_LT(layout.glyphs[0].pen.y, box.y);
    }
}

TEST_F(TextLayoutTest, DrawnTextCoversItsBoxOnly) {
    // Declared in order of need and destroyed in reverse: the glyph textures hold on to the
    // renderer, which needs the context.
    auto context = createHeadlessGlContext();
    ASSERT_NE(context, nullptr);
    auto renderer = createGlRenderer();
    ASSERT_NE(renderer, nullptr);
    GlyphTextures atlas(*renderer);
    style.pixelSize = 32;
    TextLayout layout = layoutText(*face, U"Binnendeur", style, Vec2(220, 50));
    std::vector<GlyphTextures::Batch> batches;
    atlas.appendQuads(*face, style.pixelSize, layout, Vec2(20, 30), packColor({0, 0, 0, 1}), batches);
    ASSERT_EQ(batches.size(), 1u);
    // Ten letters with four corners each. They share a single page, hence the single batch.
    EXPECT_EQ(batches[0].vertices.size(), 40u);

    renderer->beginFrame(260, 110);
    renderer->clear(true, true, {1, 1, 1, 1});
    // The projection maps one unit to one pixel of the 260x110 frame, so the box of 220x50 placed
    // at (20, 30) covers x 20..239 and y 30..79, the range counted as inside below.
    renderer->drawSprites(glm::ortho(0.0f, 260.0f, 0.0f, 110.0f, -1.0f, 1.0f), batches[0].page, batches[0].vertices);
    renderer->endFrame();
    FramePixels f = renderer->readFrame();
    int inside = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            // Black on white makes the red byte enough to tell ink from paper.
            bool inked = f.rgba[(size_t(y) * f.width + x) * 4] < 128; // y from the bottom, as drawn
            bool inBox = x >= 20 && x < 240 && y >= 30 && y < 80;
            (inBox ? inside : outside) += inked;
        }
    EXPECT_GT(inside, 600) << "ten letters at 32 px leave plenty of ink";
    EXPECT_EQ(outside, 0);
}

TEST_F(TextLayoutTest, GlyphsThatFillAPageGoOnTheNextWithoutOverlapping) {
    auto context = createHeadlessGlContext();
    ASSERT_NE(context, nullptr);
    auto renderer = createGlRenderer();
    ASSERT_NE(renderer, nullptr);
    // Small pages force the alphabet to spill over, which one default page might not.
    GlyphTextures textures(*renderer, 64); // a few 20-pixel glyphs per page
    style.pixelSize = 20;
    const std::u32string text = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    TextLayout layout = layoutText(*face, text, style, Vec2(10000, 100));
    std::vector<GlyphTextures::Batch> batches;
    textures.appendQuads(*face, style.pixelSize, layout, Vec2(0), 0xffffffffu, batches);
    EXPECT_GT(textures.pageCount(), 1u);
    // Quads are grouped by page, so each page in use gives one batch.
    EXPECT_EQ(batches.size(), textures.pageCount());
    size_t quads = 0;
    for (const auto& b : batches) quads += b.vertices.size() / 4;
    EXPECT_EQ(quads, text.size());
    // No two glyphs of a page share texels.
    std::map<int, std::vector<std::pair<Vec2, Vec2>>> areas;
    for (char32_t c : text) {
        // Asks again for glyphs that appendQuads has already placed and compares each with the
        // earlier ones on the same page. Two areas are apart when one ends before or exactly where
        // the other begins on either axis, so touching edges are allowed.
        const AtlasGlyph& g = textures.atlas().glyph(*face, style.pixelSize, c);
        ASSERT_GE(g.page, 0);
        for (const auto& [lo, hi] : areas[g.page])
            EXPECT_TRUE(g.uvMax.x <= lo.x || g.uvMin.x >= hi.x || g.uvMax.y <= lo.y || g.uvMin.y >= hi.y)
                << "glyph " << char(c) << " overlaps another";
        areas[g.page].push_back({g.uvMin, g.uvMax});
    }
    // There is more than one page by now, so a limit of 1 is exceeded.
    textures.trim(1);
    EXPECT_EQ(textures.pageCount(), 0u) << "past the limit everything is dropped, to be drawn again";
}

TEST_F(TextLayoutTest, AtlasHandsOutEachGlyphsPixelsOnceInsideItsPage) {
    GlyphAtlas atlas(64);
    style.pixelSize = 20;
    const std::u32string text = U"Deur Deur";
    const TextLayout layout = layoutText(*face, text, style, Vec2(10000, 100));
    const std::vector<GlyphQuad> quads = atlas.quads(*face, style.pixelSize, layout, Vec2(0));
    // The space gives no quad: nine characters, eight quads.
    EXPECT_EQ(quads.size(), 8u);
    const std::vector<GlyphAtlas::Upload> uploads = atlas.takeUploads();
    EXPECT_EQ(uploads.size(), 4u) << "D, e, u, r: a repeated letter is placed once, a space not at all";
    for (const auto& u : uploads) {
        EXPECT_LT(u.page, int(atlas.pageCount()));
        EXPECT_TRUE(u.x >= 0 && u.y >= 0 && u.x + u.width <= 64 && u.y + u.height <= 64);
        EXPECT_EQ(u.rgba.size(), size_t(u.width) * u.height * 4);
    }
    // Taking the uploads emptied the list, so only glyphs that are new to the atlas could fill it
    // again.
    atlas.quads(*face, style.pixelSize, layout, Vec2(0));
    EXPECT_TRUE(atlas.takeUploads().empty()) << "glyphs already placed are not uploaded again";
    // The layout made for 20 px is reused on purpose: only the size passed in matters for which
    // glyphs are looked up.
    atlas.quads(*face, style.pixelSize + 1, layout, Vec2(0));
    EXPECT_EQ(atlas.takeUploads().size(), 4u) << "another size is another glyph";
}

} // namespace
} // namespace ds
