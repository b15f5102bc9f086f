/*
 * Checks the JSON templates as plain data and a sample scene as a running program. The template
 * test walks the object trees read from disk and needs no engine. The fixture loads the scene into
 * an engine, steps it and keeps one captured frame, so its tests can ask the live objects what
 * they hold and sample the same moment's pixels. Colour checks use loose bounds rather than exact
 * values, and sample positions are in screen pixels at half the layout's scale.
 */
#include "catalogue/DoorItemChoice.h"
#include "catalogue/Product.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/font/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/assets/AssetLibrary.h"
#include "player/AppTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace ds {
namespace {

const std::filesystem::path kTemplates = std::filesystem::path(DOORSIGHT_ASSET_DIR) / "templates";

// 48 dp on a phone whose 1080 reference pixels span about 411 dp, rounded up to the grid.
constexpr float kTouchTarget = 128;

// Visits the parent before its children and extends the path on the way down, so a failure reads
// like "Tile.json/children/0/children/2". An object without children ends the recursion.
void walk(const nlohmann::json& object, const std::string& where, const std::function<void(const nlohmann::json&, const std::string&)>& fn) {
    fn(object, where);
    if (auto it = object.find("children"); it != object.end())
        for (size_t i = 0; i < it->size(); ++i) walk((*it)[i], where + "/children/" + std::to_string(i), fn);
}

TEST(ThemeTest, TemplatesKeepTheEightPixelGridAndTheTouchTargets) {
    size_t buttons = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kTemplates)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The two trailing flags let a malformed template throw, which fails the test, and let
        // templates contain comments.
        const auto doc = nlohmann::json::parse(in, nullptr, true, true);
        walk(doc, entry.path().filename().string(), [&](const nlohmann::json& o, const std::string& where) {
            const auto rect = o.find("rect");
            // This return leaves the callback alone; walk still goes on to the object's children.
            if (rect == o.end()) return;
            // A size of 12 passes on the half step, a size of 20 leaves 4 and fails, and a
            // position of 12 fails because positions get no half step.
            for (const char* key : {"sizeDelta", "anchoredPosition"}) {
                const auto v = rect->find(key);
                if (v == rect->end()) continue;
                // a fine part (a sheet's drag handle is 4 dp high) may take the half step
                for (float n : v->get<std::vector<float>>())
                    EXPECT_EQ(std::fmod(n, std::abs(n) < 16 && key == std::string("sizeDelta") ? 4.0f : 8.0f), 0.0f) << where << " " << key;
            }
            bool isButton = false;
            for (const auto& c : o.value("components", nlohmann::json::array())) isButton |= c["type"] == "Button";
            if (!isButton) return;
            ++buttons;
            // A button without a sizeDelta counts as 0 by 0 and fails below, so each button has to
            // state its size even if its anchors stretch it.
            const auto size = rect->value("sizeDelta", std::vector<float>{0, 0});
            EXPECT_GE(size[0], kTouchTarget) << where;
            EXPECT_GE(size[1], kTouchTarget) << where;
        });
    }
    // Without this floor, a folder with no templates would pass, as no check above would have run.
    EXPECT_GE(buttons, 4u) << "button, icon button, tile, swatch";
}

class SampleScreenTest : public testing::Test {
protected:
    // The scene is loaded after input and graphics exist, and the frame is read after the steps. A
    // failed ASSERT here keeps the test body from running, so the tests may rely on graphics and
    // frame.
    void SetUp() override {
        registerAllTypes();
        AssetLibrary::global().clearCache(); // shared materials as their files say, whatever ran before
        auto s = std::make_unique<ScriptedInputSource>();
        s->state.screenWidth = 540;
        s->state.screenHeight = 960;
        input = std::make_unique<Input>(engine, std::move(s));
        graphics = Graphics::start(engine, {});
        ASSERT_TRUE(graphics);
        ASSERT_TRUE(SceneManager::loadSceneFile(std::string(DOORSIGHT_TEST_DIR) + "/fixtures/content/ThemeSample.json",
                                                SceneManager::When::Now));
        engine.step();
        engine.step();
        frame = graphics->renderer().readFrame();
    }
    // Reads four bytes per pixel and scales 0..255 to 0..1; alpha is reported as 1 whatever the
    // frame holds. The position must lie inside the frame.
    Color at(int x, int yFromTop) const {
        const uint8_t* p = frame.rowFromTop(yFromTop) + x * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // Declared first, so it is destroyed last: input and graphics are both built on it.
    Engine engine;
    std::unique_ptr<Input> input;
    std::unique_ptr<Graphics> graphics;
    FramePixels frame;
};

TEST_F(SampleScreenTest, DrawsWithTheThemeFontsAndAWhiteDoorInTheRoom) {
    const Label* title = nullptr;
    const Label* icon = nullptr;
    engine.scene().forEachObject([&](GameObject& go) {
        if (auto* l = go.getComponent<Label>()) {
            if (l->text == "Linden") title = l;
            if (l->text == "\ue5c4") icon = l;
        }
    });
    ASSERT_TRUE(title && icon);
    EXPECT_EQ(std::filesystem::path(title->resolvedFont()->file).filename(), "Roboto-Medium.ttf");
    EXPECT_EQ(std::filesystem::path(icon->resolvedFont()->file).filename(), "MaterialIcons-Regular.ttf");
    // the icon font draws a glyph of its own there, not a missing-glyph box: the arrow's shaft
    // crosses the button's middle, while the ring around the middle stays background
    const int y = 168 / 4; // the header's middle at half scale
    // The sample sits at x = 8 + 34 = 42 and y = 42; the next one is taken 24 pixels higher, at y
    // = 18.
    EXPECT_GT(at(16 / 2 + 68 / 2, y).r, 0.8f) << "arrow";
    EXPECT_LT(at(16 / 2 + 68 / 2, y - 24).r, 0.4f) << "above the arrow";
    EXPECT_LT(at(270, 4).r, 0.3f) << "the dark header bar";
    // A single pixel could fall between two letters, so the brightest of 100 columns is taken.
    float brightest = 0;
    for (int x = 220; x < 320; ++x) brightest = std::max(brightest, at(x, y).r);
    EXPECT_GT(brightest, 0.8f) << "its white title";
    // the door's panel face, between the header and the colour strip, under the door light
    const Color door = at(270, 250);
    EXPECT_GT(door.r, 0.85f);
    EXPECT_GT(door.g, 0.83f);
}

TEST_F(SampleScreenTest, TheDoorListIsBuiltFromTheCatalogueWithItsRenderedTiles) {
    std::vector<const DoorItemChoice*> tiles;
    engine.scene().forEachObject([&](GameObject& go) {
        if (auto* tile = go.getComponent<DoorItemChoice>()) tiles.push_back(tile);
    });
    ASSERT_EQ(tiles.size(), 40u) << "the Linden doors of doors.csv";
    for (const DoorItemChoice* tile : tiles) {
        ASSERT_TRUE(tile->door);
        // The named object is a holder; the Image sits on its first child, as the Label does
        // below.
        const Image* picture = tile->gameObject().transform().find("voorbeeld")->child(0)->gameObject().getComponent<Image>();
        ASSERT_TRUE(picture && picture->sprite) << tile->door->gameObject().name();
        EXPECT_EQ(picture->sprite, tile->door->thumbnail);
        EXPECT_EQ(picture->sprite->texture->width(), 220) << "a tile rendered by the build";
        const Label* name = tile->gameObject().transform().find("Label product name")->child(0)->gameObject().getComponent<Label>();
        EXPECT_EQ(name->text, tile->door->friendlyName());
    }
    // the first tile (half scale): white around the picture, the door's lit paint in its middle
    EXPECT_GT(at(30, 512).r, 0.99f);
    // White would pass the red check too; the limit on blue is what tells the paint from the tile.
    const Color door = at(140, 512);
    EXPECT_GT(door.r, 0.8f);
    EXPECT_LT(door.b, 0.95f) << "the cream paint, not the tile's white";
}

} // namespace
} // namespace ds
