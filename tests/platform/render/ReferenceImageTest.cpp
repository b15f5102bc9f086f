/*
 * Renders one fixed scene through the whole engine and compares the picture with a stored PNG.
 * Scripted input supplies a 270x480 screen, buildDoorScene fills the engine's scene, and two
 * engine steps produce the frame that is read back. compare then reduces the two pictures to a
 * mean difference and a share of strongly differing pixels, and both must stay under their limits.
 * When they do not, the drawn picture is saved for viewing.
 */
#include "platform/camera/Camera.h"
#include "platform/capture/PngEncoder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Sprite.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/RoomBackground.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ds {
namespace {

// Set DOORSIGHT_UPDATE_REFERENCES=1 to rewrite the stored pictures after an intended change.
const std::string kReferenceDir = DOORSIGHT_TEST_DIR "/fixtures/render";

// A null parent puts the object at the root of the scene. The anchors are fractions of the
// parent's rectangle, so with the default sizeDelta of zero they alone set the size.
GameObject* uiObject(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 sizeDelta = Vec2(0), Vec2 position = Vec2(0)) {
    GameObject* go = scene.createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
    // The cast relies on the object having been created with the RectTransform passed in just
    // above.
    auto& rt = static_cast<RectTransform&>(go->transform());
    rt.setAnchorMin(anchorMin);
    rt.setAnchorMax(anchorMax);
    rt.setSizeDelta(sizeDelta);
    rt.setAnchoredPosition(position);
    return go;
}

// A door in front of the simulated room, a panel with a label and an image with a sprite.
void buildDoorScene(Scene& scene) {
    GameObject* cameraObject = scene.createObject("AR Camera");
    cameraObject->setTag(kMainCameraTag);
    cameraObject->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    cameraObject->transform().setLocalEulerAngles(Vec3(12, 0, 0));
    cameraObject->addComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    cameraObject->addComponent<RoomBackground>();

    GameObject* sun = scene.createObject("Sun");
    sun->transform().setLocalEulerAngles(Vec3(30, 20, 0));
    auto* light = sun->addComponent<Light>();
    light->intensity = 0.8f;
    light->ambient = {0.35f, 0.35f, 0.38f, 1};

    GameObject* door = scene.createObject("Door");
    // The box is 2.1 high and centred on its position, so y = 1.05 puts its lower edge at y = 0.
    door->transform().setLocalPosition(Vec3(0.1f, 1.05f, 2.6f));
    door->transform().setLocalEulerAngles(Vec3(0, 25, 0));
    auto* renderer = door->addComponent<MeshRenderer>();
    renderer->mesh = makeBoxMesh(Vec3(0.9f, 2.1f, 0.04f));
    auto paint = std::make_shared<Material>();
    paint->color = {0.18f, 0.42f, 0.72f, 1};
    renderer->materials = {paint};

    GameObject* canvas = uiObject(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    canvas->addComponent<Canvas>();
    // The panel takes the full width and the lowest 18% of the canvas. The title and swatch below
    // are placed as fractions of this panel, not of the screen.
    GameObject* panel = uiObject(scene, "Panel", canvas, Vec2(0, 0), Vec2(1, 0.18f));
    panel->addComponent<Image>()->color = {1, 1, 1, 0.85f};
    GameObject* title = uiObject(scene, "Title", panel, Vec2(0.05f, 0), Vec2(0.7f, 1));
    auto* label = title->addComponent<Label>();
    // The three escaped bytes are an en dash in UTF-8. The space after \x93 also ends the escape:
    // a letter such as b directly behind it would be read as another hex digit.
    label->text = "Binnendeur Oslo \xe2\x80\x93 blauw";
    label->fontSize = 64;
    label->color = {0.1f, 0.1f, 0.12f, 1};
    label->alignment = TextAlignment::MiddleLeft;
    GameObject* swatch = uiObject(scene, "Swatch", panel, Vec2(0.75f, 0.15f), Vec2(0.95f, 0.85f));
    Bitmap checker(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker.setPixel(x, y, (x + y) % 2 ? Color{1, 0.8f, 0, 1} : Color{0.8f, 0.1f, 0.1f, 1});
    swatch->addComponent<Image>()->sprite = Sprite::fromTexture(Texture::fromBitmap(checker, "checker"));
}

struct Difference {
    double meanAbsolute = 0;      // per channel, 0..255
    double largeFraction = 0;     // pixels with a channel off by more than 48
};

// Both pictures must have the same size, which the caller asserts first, because the loops run
// over the actual size and index the expected pixels with it. Rows are matched from the top down.
// Alpha is left out, so the mean is taken over three channels.
Difference compare(const Bitmap& expected, const FramePixels& actual) {
    Difference d;
    long long sum = 0, large = 0;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.rowFromTop(y) + x * 4;
            const uint8_t* e = &expected.pixels[(size_t(y) * expected.width + x) * 4];
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(int(a[c]) - int(e[c]));
                sum += diff;
                worst = std::max(worst, diff);
            }
            // The comparison adds 1 or 0, so a pixel counts once however many channels are off.
            // Differences of 10, 60 and 50 add 120 to the sum but only 1 here.
            large += worst > 48;
        }
    const double pixels = double(actual.width) * actual.height;
    d.meanAbsolute = double(sum) / (pixels * 3);
    d.largeFraction = double(large) / pixels;
    return d;
}

void writePng(const std::string& path, const FramePixels& f) {
    // The frame is stored bottom row first. Starting at the top row with a negative stride makes
    // the encoder walk backwards through memory and write the picture upright. The width is cast
    // before the negation to keep the arithmetic signed and wide.
    const std::vector<uint8_t> png = encodePng({f.rowFromTop(0), f.width, f.height, -ptrdiff_t(f.width) * 4, 4}, false);
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file can be read back at once.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

TEST(ReferenceImageTest, TheDoorSceneLooksAsStored) {
    Engine engine;
    auto source = std::make_unique<ScriptedInputSource>();
    // The screen size must be set before the source is moved into Input, since the pointer is null
    // afterwards.
    source->state.screenWidth = 270;
    source->state.screenHeight = 480;
    Input input(engine, std::move(source));
    // Input and graphics are declared after the engine they refer to and are therefore destroyed
    // before it.
    auto graphics = Graphics::start(engine, {});
    ASSERT_NE(graphics, nullptr);
    buildDoorScene(engine.scene());
    engine.step();
    engine.step(); // a settled frame: layouts refreshed
    const FramePixels frame = graphics->renderer().readFrame();
    ASSERT_EQ(frame.width, 270);
    ASSERT_EQ(frame.height, 480);

    const std::string reference = kReferenceDir + "/door-scene.png";
    // Only the presence of the variable counts, so a value of 0 also rewrites the picture. The new
    // file is then loaded and compared like any other, which takes it through encoding and
    // decoding too.
    if (std::getenv("DOORSIGHT_UPDATE_REFERENCES")) writePng(reference, frame);
    std::optional<Bitmap> expected = loadPngFile(reference);
    ASSERT_TRUE(expected) << reference << " is missing; run with DOORSIGHT_UPDATE_REFERENCES=1 to create it";
    ASSERT_EQ(expected->width, frame.width);
    ASSERT_EQ(expected->height, frame.height);
    // For 270x480, or 129600 pixels, the limits mean fewer than 648 strongly differing pixels and
    // a channel sum under 777600. A small object that moves shows mostly in the first number, a
    // slight shift in overall colour in the second.
    const Difference d = compare(*expected, frame);
    // Small rasteriser differences between machines pass; a missing or moved door, label or room does not.
    const bool same = d.meanAbsolute < 2.0 && d.largeFraction < 0.005;
    if (!same) writePng(DOORSIGHT_BINARY_DIR "/door-scene.actual.png", frame);
    EXPECT_TRUE(same) << "mean difference " << d.meanAbsolute << ", large differences in " << d.largeFraction * 100
                      << "% of pixels; the picture drawn is in " DOORSIGHT_BINARY_DIR "/door-scene.actual.png";
}

} // namespace
} // namespace ds
