/*
 * Renders small scenes through the engine onto a scripted 90 x 160 screen and checks the pixels
 * read back, covering cameras, the room background, meshes, the interface and the renderer's ways
 * of saving work. A test builds objects in the engine's scene, then asks the fixture for a frame,
 * which steps the engine once and reads the picture; what was changed before the call shows in
 * that picture. Pixel positions count from the top left, while interface rectangles and camera
 * areas count from the bottom. Tests of skipped, reduced or partial drawing compare whole pictures
 * byte for byte and read the renderer's own counters, so the number and order of frame calls
 * matter.
 */
#include "platform/render/FrameRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/capture/PngEncoder.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/render/Graphics.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SlideIn.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>

namespace ds {
namespace {

using Rgb = std::array<int, 3>;

// Holds an engine with a scripted screen and running graphics, built anew for each test, as gtest
// makes a new fixture object per test. Tests that go through several cases in one engine must
// therefore clear away their objects themselves.
class FrameRendererTest : public testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<ScriptedInputSource>();
        source->state.screenWidth = 90;
        source->state.screenHeight = 160;
        // Kept before the move, since the unique_ptr is empty afterwards; tests change the
        // screen's size through this pointer while the input holds the source.
        screen = source.get();
        input = std::make_unique<Input>(engine, std::move(source));
        graphics = Graphics::start(engine, {});
        // A fatal failure here makes gtest skip the test's body, so no test goes on with a null
        // graphics pointer.
        ASSERT_NE(graphics, nullptr);
    }
    // Adds a camera on a new object at the scene's root and returns a pointer that does not own
    // it. The transform is left as created, so tests that need height or a turn set it afterwards.
    Camera* addCamera(const char* name, float depth, CameraClearFlags flags, Color background) {
        GameObject* go = engine.scene().createObject(name);
        auto* camera = go->addComponent<Camera>();
        camera->depth = depth;
        camera->clearFlags = flags;
        camera->backgroundColor = background;
        return camera;
    }
    // One call is one engine step, so tests that count frames or time count these calls. The step
    // comes before the read: a change made just before the call is already in the returned
    // picture.
    FramePixels frame() {
        engine.step();
        return graphics->renderer().readFrame();
    }
    // Reads one pixel without its alpha, at four bytes a pixel. The ints let gtest print numbers
    // instead of characters. The position is not checked, so it must lie inside the frame.
    static Rgb at(const FramePixels& f, int x, int yFromTop) {
        const uint8_t* p = f.rowFromTop(yFromTop) + x * 4;
        return {p[0], p[1], p[2]};
    }
    struct PixelCase {
        const char* name;
        int x, yFromTop;
        Rgb expected;
    };
    // Uses EXPECT rather than ASSERT, so one run reports each wrong pixel by its name instead of
    // stopping at the first.
    static void expectPixels(const FramePixels& f, std::initializer_list<PixelCase> cases) {
        for (const PixelCase& c : cases) EXPECT_EQ(at(f, c.x, c.yFromTop), c.expected) << c.name;
    }

    // Members are destroyed in reverse order: graphics first, then the input, and last the engine
    // that both were created with. Keep the engine declared first.
    Engine engine;
    ScriptedInputSource* screen = nullptr;
    std::unique_ptr<Input> input;
    std::unique_ptr<Graphics> graphics;
};

// Two cameras fill the same view, the first in red and the second in blue, and the second's clear
// flags alone decide which colour is left in the centre.
TEST_F(FrameRendererTest, CamerasDrawInDepthOrderWithTheirClearFlags) {
    struct Case {
        const char* name;
        CameraClearFlags secondFlags;
        Rgb expected;
    };
    const Case cases[] = {
        {"solid colour paints over the first camera", CameraClearFlags::SolidColor, {0, 0, 255}},
        {"depth only keeps the first camera's picture", CameraClearFlags::Depth, {255, 0, 0}},
        {"nothing keeps it too", CameraClearFlags::Nothing, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        // Created in the opposite order to their depths: depth decides.
        Camera* second = addCamera("Second", 5, c.secondFlags, {0, 0, 1, 1});
        Camera* first = addCamera("First", -1, CameraClearFlags::SolidColor, {1, 0, 0, 1});
        EXPECT_EQ(at(frame(), 45, 80), c.expected) << c.name;
        // Both cameras go, and a step follows, so that the next case starts from a scene without
        // them. A leftover solid camera could paint over the result of the next case.
        destroy(&second->gameObject());
        destroy(&first->gameObject());
        engine.step();
    }
}

TEST_F(FrameRendererTest, WithoutCamerasTheFrameIsBlackAtTheScreensSize) {
    FramePixels f = frame();
    // The size is asserted before a pixel is read, because the read relies on it.
    ASSERT_EQ(f.width, 90);
    ASSERT_EQ(f.height, 160);
    EXPECT_EQ(at(f, 10, 10), (Rgb{0, 0, 0}));
}

// Checks the simulated room by its tints rather than exact colours, since its shading is not this
// test's concern: red well above blue means wood, nearly equal red and blue mean a pale wall.
TEST_F(FrameRendererTest, TheRoomShowsItsFloorBelowAndItsWallsAhead) {
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    auto* room = camera->gameObject().addComponent<RoomBackground>();
    FramePixels f = frame();
    // Row 150 lies 10 rows above the bottom edge, where the view falls on the floor; row 60 lies
    // 20 rows above the centre, where it meets the wall.
    const Rgb floor = at(f, 45, 150), wall = at(f, 45, 60);
    EXPECT_GT(floor[0], floor[2] + 30) << "wooden floor at the bottom of the view";
    EXPECT_GT(wall[2], 150) << "a light wall ahead";
    EXPECT_LT(std::abs(wall[0] - wall[2]), 40);

    // Pure green has no red, and shading that only scales a colour leaves zero at zero. So red can
    // be checked exactly while green only needs a lower bound.
    room->floorColor = {0, 1, 0, 1};
    EXPECT_GT(at(frame(), 45, 150)[1], 60) << "the room follows its fields";
    EXPECT_EQ(at(frame(), 45, 150)[0], 0);
}

TEST_F(FrameRendererTest, TheRoomIsTheDeviceProfilesRoom) {
    // Looking straight at the right-hand wall from 1.4 m up: from far away the floor shows below
    // it; from close by, the wall fills the view.
    struct Case {
        float width;
        bool floorAtTheBottom;
    };
    // The case decides only the profile's room width. The test sets no size on the RoomBackground
    // itself, so a difference between the two pictures must come from the profile.
    for (const Case c : {Case{8.0f, true}, Case{1.0f, false}}) {
        auto profile = std::make_shared<DeviceProfile>();
        profile->room.width = c.width;
        ApplicationSetup setup;
        setup.device = profile;
        // Put in place before the camera and room are made, and in force until the end of the
        // loop's body, so the frame below and the clean-up step both run under this case's
        // profile.
        ScopedApplication app(setup);
        Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
        camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
        // A yaw of 90 degrees turns the view from +z to +x, the right-hand side.
        camera->transform().setLocalEulerAngles(Vec3(0, 90, 0));
        camera->gameObject().addComponent<RoomBackground>();
        // Row 158 is the last but one of the 160 rows, where the floor would show first if any of
        // it were in view.
        const Rgb bottom = at(frame(), 45, 158);
        // Compares the answer with the expected flag, so one line covers both cases: reddish for
        // the 8 m room, not reddish for the 1 m room.
        EXPECT_EQ(bottom[0] > bottom[2] + 30, c.floorAtTheBottom) << "room " << c.width << " m wide";
        destroy(&camera->gameObject());
        engine.step();
    }
}

// Makes a 2 x 2 quad that shows its plain colour: unlit, so expected pixels follow from the colour
// without any lighting. Each call makes its own material, so a test may change one quad's colour
// without touching another's. The scene keeps the object; the returned pointer does not own it.
MeshRenderer* addQuad(Scene& scene, const char* name, int layer, Vec3 position, Color color, bool transparent = false) {
    GameObject* go = scene.createObject(name);
    go->setLayer(layer);
    go->transform().setLocalPosition(position);
    auto* r = go->addComponent<MeshRenderer>();
    r->mesh = makeQuadMesh(Vec2(2, 2));
    auto m = std::make_shared<Material>();
    m->color = color;
    m->unlit = true;
    m->transparent = transparent;
    r->materials = {m};
    return r;
}

// Two quads stand one behind the other on the camera's axis, on layers 8 and 9, so the centre
// pixel tells which of them the mask let through.
TEST_F(FrameRendererTest, MeshesShowOnLayersOfTheCullingMaskWithTheirMaterials) {
    struct Case {
        const char* name;
        LayerMask mask;
        bool transparentFront;
        Rgb expected;
    };
    // The mask has one bit per layer. Clearing bit 9 leaves the far quad on layer 8; the mask 1
    // holds only layer 0, so neither quad shows. With alpha 0.5 the centre is half of green 255
    // over half of red 255, 127.5 each, hence 128 with a tolerance of 2.
    const Case cases[] = {
        {"every layer: the nearer quad", kEverythingMask, false, {0, 255, 0}},
        {"without the nearer quad's layer: the farther", kEverythingMask & ~(1u << 9), false, {255, 0, 0}},
        {"neither layer: the background", 1u, false, {0, 0, 255}},
        {"a half-transparent nearer quad blends", kEverythingMask, true, {128, 128, 0}},
    };
    for (const Case& c : cases) {
        Camera* camera = addCamera("Camera", 0, CameraClearFlags::SolidColor, {0, 0, 1, 1});
        camera->cullingMask = c.mask;
        MeshRenderer* far = addQuad(engine.scene(), "Far", 8, {0, 0, 4}, {1, 0, 0, 1});
        MeshRenderer* nearer = addQuad(engine.scene(), "Near", 9, {0, 0, 3}, {0, 1, 0, c.transparentFront ? 0.5f : 1.0f},
                                       c.transparentFront);
        const Rgb got = at(frame(), 45, 80);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 2) << c.name;
        // The casts give the list one element type, as an initializer_list cannot mix Camera and
        // MeshRenderer pointers.
        for (Component* o : {static_cast<Component*>(camera), static_cast<Component*>(far), static_cast<Component*>(nearer)})
            destroy(&o->gameObject());
        engine.step();
    }
}

// The mesh object stays the same while its vertices change, so a renderer that knew meshes only by
// their pointer would go on showing the old shape.
TEST_F(FrameRendererTest, AMeshIsDrawnAsItIsNowAfterItsGeometryChanges) {
    addCamera("Camera", 0, CameraClearFlags::SolidColor, {0, 0, 1, 1});
    MeshRenderer* quad = addQuad(engine.scene(), "Quad", 0, {0, 0, 3}, {1, 0, 0, 1});
    // This frame draws the first geometry, so the renderer has already met the mesh before it
    // changes.
    EXPECT_EQ(at(frame(), 45, 80), (Rgb{255, 0, 0}));
    // Shrunk to a sliver at the left: the centre shows the background again.
    const Mesh& old = *quad->mesh;
    // A copy, because old refers to the very mesh that setGeometry is about to change.
    std::vector<Vec3> moved = old.vertices();
    // The corners at x = -1 and 1 land at -1.55 and -1.45, so the quad is 0.1 wide and well left
    // of the centre.
    for (Vec3& v : moved) v.x = v.x * 0.05f - 1.5f;
    std::vector<std::vector<uint32_t>> submeshes{old.triangles(0)};
    ASSERT_EQ(quad->mesh->setGeometry(moved, old.normals(), old.uvs(), submeshes), "");
    EXPECT_EQ(at(frame(), 45, 80), (Rgb{0, 0, 255}));
}

// Makes a rectangle that is exactly its anchors' share of the parent, as the size delta is zero.
// In a 90 x 160 parent the anchors (0.5, 0.5) to (1, 1) give x 45 to 90 and y 80 to 160, counted
// from the bottom. The object is created with a RectTransform, which is what makes the cast below
// valid. A null parent puts it at the scene's root, as for a canvas.
GameObject* uiRect(Scene& scene, const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* go = scene.createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
    auto& rt = static_cast<RectTransform&>(go->transform());
    rt.setAnchorMin(anchorMin);
    rt.setAnchorMax(anchorMax);
    rt.setSizeDelta(Vec2(0));
    return go;
}

TEST_F(FrameRendererTest, UiDrawsInTreeOrderOverTheCamerasClippedByScrollViews) {
    addCamera("Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    Scene& scene = engine.scene();
    GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    // The reference resolution equals the screen, so one canvas unit is one pixel and anchors turn
    // directly into pixel positions.
    canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
    uiRect(scene, "Under", canvas, Vec2(0, 0.5f), Vec2(1, 1))->addComponent<Image>()->color = {1, 0, 0, 1};
    uiRect(scene, "Over", canvas, Vec2(0.5f, 0.5f), Vec2(1, 1))->addComponent<Image>()->color = {0, 1, 0, 1};
    // A scroll view over the lowest quarter whose content reaches above it: only the viewport shows.
    GameObject* view = uiRect(scene, "Scroll View", canvas, Vec2(0, 0), Vec2(1, 0.25f));
    // The view is 40 pixels high, so anchors from -1 to 2 make the content reach from y -40 to 80.
    // Row 100 from the top is y 59, inside the content but above the viewport: it must stay black.
    // Row 150 is y 9 and shows yellow.
    GameObject* content = uiRect(scene, "Content", view, Vec2(0, -1), Vec2(1, 2));
    content->addComponent<Image>()->color = {1, 1, 0, 1};
    auto* scroll = view->addComponent<ScrollView>();
    scroll->content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
    const FramePixels f = frame();
    expectPixels(f, {
        {"first element", 20, 20, {255, 0, 0}},
        {"later element on top", 70, 20, {0, 255, 0}},
        {"content inside the viewport", 45, 150, {255, 255, 0}},
        {"content beyond the viewport is clipped", 45, 100, {0, 0, 0}},
    });
}

// A mesh below a canvas object takes part in the interface's drawing order: over the tile it hangs
// from, under what comes later in the tree, and cut by the scroll view around it.
TEST_F(FrameRendererTest, AModelInTheInterfaceLiesOverItsTileUnderLaterElementsInsideItsScrollView) {
    // the scene's camera sees a blue quad where the model stands: its depth must not hide the model
    addCamera("Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    addQuad(engine.scene(), "Scene quad", 0, {0, 0, 3}, {0, 0, 1, 1});
    Scene& scene = engine.scene();
    GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
    // a scroll view over the lower half, with a white tile filling its content, which reaches the top
    GameObject* view = uiRect(scene, "Scroll View", canvas, Vec2(0, 0), Vec2(1, 0.5f));
    // The view is 80 pixels high and the content twice that, so the white tile would fill the
    // whole screen if nothing clipped it.
    GameObject* content = uiRect(scene, "Content", view, Vec2(0, 0), Vec2(1, 2));
    view->addComponent<ScrollView>()->content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
    GameObject* tile = uiRect(scene, "Tile", content, Vec2(0), Vec2(1));
    tile->addComponent<Image>()->color = {1, 1, 1, 1};
    // a red 2 x 2 quad scaled to 40 pixels around (45, 80): half of it above the viewport
    MeshRenderer* model = addQuad(scene, "Model", 0, {0, 0, 0}, {1, 0, 0, 1});
    model->transform().setParent(&tile->transform(), false);
    frame(); // lays the tile out
    // Set after the layout frame, since the position is the world one and the parent tile must
    // have its place first. Interface positions are pixels from the bottom left, so this is the
    // middle of the screen.
    model->transform().setPosition(Vec3(45, 80, -10));
    // The quad is 2 wide, so a scale of 20 makes 40 pixels: x 25 to 65 and y 60 to 100. The
    // viewport ends at y 80, which cuts off the upper 20.
    model->transform().setLocalScale(Vec3(20));
    // drawn after the tile and the model: covers the model's right half
    uiRect(scene, "Over", canvas, Vec2(0.6f, 0), Vec2(1, 0.5f))->addComponent<Image>()->color = {0, 1, 0, 1};
    const FramePixels f = frame();
    // Row 90 lies just below the viewport's top edge and row 70 just above it. At row 90, x 40 is
    // on the model alone, x 10 is beside it, and x 60 is on the model but also under the green
    // element, which starts at x 54.
    expectPixels(f, {
        {"the model over its tile", 40, 90, {255, 0, 0}},
        {"the tile beside the model", 10, 90, {255, 255, 255}},
        {"a later element over the model", 60, 90, {0, 255, 0}},
        {"the model clipped above the viewport: the scene shows", 40, 70, {0, 0, 255}},
    });
}

// Checks two things at once for each case: the rectangle the cameras are limited to, and that
// limiting them leaves no trace in the picture.
TEST_F(FrameRendererTest, TheCamerasDrawOnlyWhatOpaqueInterfaceLeavesAndThePictureIsTheSame) {
    Scene& scene = engine.scene();
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    camera->gameObject().addComponent<RoomBackground>();
    MeshRenderer* door = addQuad(scene, "Door", 0, {0, 1.2f, 2.5f}, {0.9f, 0.2f, 0.2f, 1});
    GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
    // a bar over the top tenth (a picture without a see-through pixel) and a sheet over the lower half
    auto* bar = uiRect(scene, "Bar", canvas, Vec2(0, 0.9f), Vec2(1, 1))->addComponent<Image>();
    bar->sprite = Sprite::fromTexture(Texture::fromBitmap(Bitmap(4, 4, {0.2f, 0.2f, 0.3f, 1})));
    auto* sheet = uiRect(scene, "Sheet", canvas, Vec2(0, 0), Vec2(1, 0.5f))->addComponent<Image>();
    uiRect(scene, "Label", canvas, Vec2(0, 0.2f), Vec2(1, 0.3f))->addComponent<Label>()->text = "Deur";

    struct Case {
        const char* name;
        float barAlpha, sheetAlpha; // a little under 1 still paints 255, but counts as see-through
        float sheetCorners;         // rounded at the top: the room shows in its corners
        PixelRect expected;
    };
    // The sheet covers y 0 to 80 and the bar y 144 to 160. With both opaque the cameras keep y 80
    // to 144, 64 rows. A see-through sheet gives its 80 rows back, making 144; with the bar
    // see-through as well it is all 160. Rounded corners of radius 8 need the room behind them, so
    // the area starts 8 rows lower, at 72.
    const Case cases[] = {
        {"both opaque", 1, 1, 0, {0, 80, 90, 64}},
        {"the sheet see-through", 1, 0.9999f, 0, {0, 0, 90, 144}},
        {"neither opaque", 0.9999f, 0.9999f, 0, {0, 0, 90, 160}},
        {"the sheet rounded", 1, 1, 8, {0, 72, 90, 72}},
        {"rounded, neither opaque", 0.9999f, 0.9999f, 8, {0, 0, 90, 160}},
    };
    sheet->roundedCorners = RoundedCorners::Top;
    // The float keys are only ever 0 and 8, which a float holds exactly, so a lookup finds what
    // was stored.
    std::map<float, FramePixels> reference; // by the corners: the same picture however much was left out
    for (const Case& c : cases) {
        // 0.9999 x 255 is 254.97, which rounds to 255: the picture is the same as with alpha 1,
        // while the element no longer counts as opaque.
        bar->color.a = c.barAlpha;
        sheet->color.a = c.sheetAlpha;
        sheet->cornerRadius = c.sheetCorners;
        // The door is moved away and back in each case, so the second frame has a visible change
        // to draw under this case's settings. It ends in the same place each time, which keeps the
        // pictures comparable.
        door->transform().setLocalPosition(Vec3(0, 1.2f, 2.5f)); // as the phone moves: drawn anew
        frame();
        door->transform().setLocalPosition(Vec3(0.1f, 1.2f, 2.5f));
        const FramePixels f = frame();
        EXPECT_EQ(graphics->frames().cameraArea(), c.expected) << c.name;
        // Keeps the first picture for each corner radius and leaves it alone afterwards. The first
        // case of a radius thus compares with itself; the later ones are the real check.
        reference.try_emplace(c.sheetCorners, f);
        EXPECT_EQ(f.rgba, reference[c.sheetCorners].rgba) << c.name;
    }
    // Without this, a corner radius that had no effect would pass all the comparisons above.
    EXPECT_NE(reference[0].rgba, reference[8].rgba) << "the corners show what is behind the sheet";
    sheet->cornerRadius = 0;
    // a picture with see-through pixels does not count
    bar->sprite = Sprite::fromTexture(Texture::fromBitmap(Bitmap(4, 4, {0.2f, 0.2f, 0.3f, 0.5f})));
    bar->color.a = 1;
    frame();
    // The bar's colour is opaque again but its sprite is not, and the sheet still has the last
    // case's alpha of 0.9999, so neither takes anything from the cameras.
    EXPECT_EQ(graphics->frames().cameraArea(), (PixelRect{0, 0, 90, 160}));
}

// The top of the white sheet in column x, in pixels from the bottom (0: none drawn).
int sheetTop(const FramePixels& f, int x) {
    // Goes down from the top and stops at the first pixel with full red, which the black
    // background does not have. If that is row 80 of 160, the sheet's top is at 80; if it is row
    // 145, the top is at 15.
    for (int y = 0; y < f.height; ++y)
        if (f.rowFromTop(y)[x * 4] == 255) return f.height - y;
    return 0;
}

// Follows a sheet frame by frame while it slides in, and keeps apart where it is drawn, which
// moves, and where it takes taps, which is its final place from the first frame on.
TEST_F(FrameRendererTest, AShownSheetSlidesUpEasingOutWhileTapsMeetItAtItsPlace) {
    // Used for two scenes: the engine's own, where the sheet is hidden at first, and a new one
    // where it is shown from the start.
    auto build = [](Scene& scene, bool shown) {
        scene.createObject("Camera")->addComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
        canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
        GameObject* sheet = uiRect(scene, "Sheet", canvas, Vec2(0, 0), Vec2(1, 0.5f)); // 80 px high
        sheet->addComponent<Image>();
        sheet->addComponent<SlideIn>();
        // The button spans x 18 to 72, which leaves column 5 free for measuring the sheet's top;
        // the tap at (45, 50) is its centre.
        GameObject* button = uiRect(scene, "Button", sheet, Vec2(0.2f, 0.5f), Vec2(0.8f, 0.75f)); // y 40..60
        button->addComponent<Image>()->color = {0.8f, 0.2f, 0.2f, 1};
        sheet->setActive(shown);
        return std::pair{sheet, button->getComponent<Image>()};
    };
    auto [sheet, button] = build(engine.scene(), false);
    // A frame passes with the sheet hidden, so showing it afterwards is a change in a running
    // scene and not part of its start.
    frame();
    sheet->setActive(true);
    std::vector<int> tops;
    // The slide takes 15 frames of 1/60 s; the three more show that the sheet then stays.
    for (int i = 0; i < 18; ++i) {
        const FramePixels f = frame();
        tops.push_back(sheetTop(f, 5));
        EXPECT_TRUE(button->isHitAt({45, 50})) << "frame " << i << ": a tap meets the button at its place";
        // The camera area counts from the bottom, so its lower edge must equal the sheet's drawn
        // top, not its final one. Otherwise the part not yet covered would be left without a
        // picture.
        EXPECT_EQ(graphics->frames().cameraArea().y, std::min(tops.back(), 80)) << "frame " << i << ": the 3D fills what the sheet leaves";
    }
    // 1/60 s in of 0.25 s, an ease-out cubic has 81% of the way left: from just below the screen
    EXPECT_EQ(tops[0], 80 - int(std::round(80 * std::pow(1 - 1 / 15.0f, 3))));
    // The first step covers 15 pixels and the second about 13, since (13/15)^3 x 80 leaves about
    // 52.
    EXPECT_GT(tops[0] - 0, tops[1] - tops[0]) << "fastest at first";
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i], tops[i - 1]) << "frame " << i;
    // After 11 frames (4/15)^3 x 80, about 1.5 pixels, are still to go.
    EXPECT_LT(tops[10], 80) << "still on its way after 11 frames";
    EXPECT_EQ(tops[14], 80) << "in place after 15 frames, 0.25 s";
    EXPECT_FALSE(sheet->getComponent<SlideIn>()->isMoving());

    // shown as its scene starts, it stands
    auto scene = std::make_unique<Scene>("Shown");
    // The sheet is active before the engine gets this scene. The sheet and button pointers above
    // belong to the earlier scene and are not used from here on.
    build(*scene, true);
    engine.setScene(std::move(scene));
    // The very first frame has the sheet at 80; had it slid, this would be 15.
    EXPECT_EQ(sheetTop(frame(), 5), 80);
}

// Goes through one kind of visible change after another and demands exactly one drawn frame for
// each and none in between. A new property that affects the picture needs an entry here, or a
// stale picture could go unnoticed.
TEST_F(FrameRendererTest, AFrameIsDrawnOnlyWhenSomethingVisibleChanged) {
    Scene& scene = engine.scene();
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    auto* room = camera->gameObject().addComponent<RoomBackground>();
    auto* light = scene.createObject("Sun")->addComponent<Light>();
    light->transform().setLocalEulerAngles(Vec3(40, 0, 0));
    MeshRenderer* door = addQuad(scene, "Door", 0, {0, 1.2f, 2.5f}, {0.8f, 0.8f, 0.8f, 1});
    // Lit, unlike other quads from addQuad, so that turning or tinting the light shows on it.
    door->materials[0]->unlit = false;
    GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
    auto* image = uiRect(scene, "Image", canvas, Vec2(0.1f, 0.8f), Vec2(0.5f, 0.9f))->addComponent<Image>();
    auto* label = uiRect(scene, "Label", canvas, Vec2(0, 0.6f), Vec2(1, 0.75f))->addComponent<Label>();
    label->text = "Deur";
    label->fontSize = 14;
    GameObject* view = uiRect(scene, "Scroll View", canvas, Vec2(0, 0), Vec2(1, 0.25f));
    GameObject* content = uiRect(scene, "Content", view, Vec2(0, -1), Vec2(1, 2));
    content->addComponent<Image>()->color = {1, 1, 0, 1};
    view->addComponent<ScrollView>()->content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
    auto solid = [](Color c) { return Texture::fromBitmap(Bitmap(4, 4, c)); };

    // The changes are applied in this order and stay in force, so each one must show on top of
    // those before it. The camera's background needs the room switched off to be seen, and the
    // next entry switches the room on again. The lambdas hold references to the locals above,
    // which outlive the loop.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"camera moved", [&] { camera->transform().setLocalPosition(Vec3(0.2f, 1.4f, 0)); }},
        {"camera background", [&] { camera->backgroundColor = {0, 0, 1, 1}; room->setEnabled(false); }},
        {"room colour", [&] { room->setEnabled(true); room->wallColor = {0.2f, 0.6f, 0.2f, 1}; }},
        {"light turned", [&] { light->transform().setLocalEulerAngles(Vec3(10, 30, 0)); }},
        {"light colour", [&] { light->color = {1, 0.5f, 0.2f, 1}; }},
        {"mesh moved", [&] { door->transform().setLocalPosition(Vec3(-0.3f, 1.2f, 2.5f)); }},
        {"mesh replaced", [&] { door->mesh = makeQuadMesh(Vec2(1, 1)); }},
        {"material colour", [&] { door->materials[0]->color = {0.9f, 0.1f, 0.1f, 1}; }},
        {"material texture", [&] { door->materials[0]->mainTexture = solid({0, 1, 0, 1}); }},
        {"ui rectangle", [&] { static_cast<RectTransform&>(image->transform()).setAnchorMax(Vec2(0.9f, 0.95f)); }},
        {"ui colour", [&] { image->color = {1, 0, 1, 1}; }},
        {"ui sprite", [&] {
             auto sprite = std::make_shared<Sprite>();
             sprite->texture = solid({0, 1, 1, 1});
             sprite->rect = {0, 0, 4, 4};
             image->sprite = sprite;
         }},
        {"label text", [&] { label->text = "Deur 2"; }},
        {"clip", [&] { static_cast<RectTransform&>(view->transform()).setAnchorMax(Vec2(1, 0.4f)); }},
        {"screen size", [&] { screen->state.screenWidth = 100; }},
    };
    // the picture at full resolution: a small step of the camera shows in a few pixels only
    graphics->frames().setMovingViewScale(1);
    FramePixels last = frame();
    for (const auto& c : changes) {
        // Each round draws twice: one frame without a change, which must leave both the counter
        // and the picture alone, then one with it, which must raise the counter by exactly one.
        const uint64_t drawn = graphics->frames().framesDrawn();
        FramePixels same = frame();
        EXPECT_EQ(graphics->frames().framesDrawn(), drawn) << "nothing changed before: " << c.name;
        EXPECT_EQ(same.rgba, last.rgba) << "the last picture stays before: " << c.name;
        c.change();
        // The counter shows that something was drawn, the picture that the change is in it; either
        // check alone could pass with the other broken.
        FramePixels changed = frame();
        EXPECT_EQ(graphics->frames().framesDrawn(), drawn + 1) << c.name;
        EXPECT_NE(changed.rgba, last.rgba) << c.name;
        // Moved only after the comparisons, and taken as the picture that the next round's
        // unchanged frame must repeat.
        last = std::move(changed);
    }
}

// Whether each pair of columns and each pair of rows is one colour: a picture of half the pixels.
bool inSquaresOfTwo(const FramePixels& f, int rowsFromTop) {
    // Compares the upper left pixel of each 2 x 2 block with its three neighbours, all four bytes.
    // A last odd row or column has no partner and is left out. One block with two colours is
    // enough to say no.
    for (int y = 0; y + 1 < rowsFromTop; y += 2)
        for (int x = 0; x + 1 < f.width; x += 2)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                if (std::memcmp(f.rowFromTop(y) + x * 4, f.rowFromTop(y + dy) + (x + dx) * 4, 4) != 0) return false;
    return true;
}

// While the camera moves its view is drawn at half the resolution; once it has rested a few frames
// the same view is drawn sharp, once. The interface stays sharp throughout, a frame with a screen
// capture asked for is sharp, and so is the first picture after the screen changed its size, and
// a view that a sheet leaves less than half the screen.
TEST_F(FrameRendererTest, AMovingViewIsDrawnReducedAndSharpOnceItRests) {
    Scene& scene = engine.scene();
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    camera->gameObject().addComponent<RoomBackground>();
    // leaning, so its edges cross the pixels' rows and columns everywhere
    addQuad(scene, "Door", 0, {0, 1.2f, 2.5f}, {0.9f, 0.2f, 0.2f, 1})->transform().setLocalEulerAngles(Vec3(0, 0, 20));
    GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
    auto* label = uiRect(scene, "Label", canvas, Vec2(0, 0), Vec2(1, 0.25f))->addComponent<Label>();
    label->text = "Deur";
    label->fontSize = 20;
    FrameRenderer& frames = graphics->frames();
    // Half the resolution means squares of two frame pixels, which is what inSquaresOfTwo looks
    // for.
    frames.setMovingViewScale(0.5f);
    // The label takes the lowest quarter, rows 120 to 159 from the top, so 110 rows stay clear of
    // it.
    const int viewRows = 110; // above the label
    // The lambda is mutable and keeps its own yaw, so each call turns the camera 3 degrees further
    // and is a real movement for the next frame.
    auto turn = [&, yaw = 0.0f]() mutable {
        yaw += 3;
        camera->transform().setLocalEulerAngles(Vec3(0, yaw, 0));
    };

    frame();
    // The second frame is the one examined: the camera has not moved since the first, so there is
    // no reason to reduce it.
    EXPECT_FALSE(inSquaresOfTwo(frame(), viewRows)) << "a still view from the start is sharp";
    EXPECT_FALSE(frames.lastFrameReduced());
    turn();
    const FramePixels moving = frame();
    EXPECT_TRUE(frames.lastFrameReduced());
    EXPECT_TRUE(inSquaresOfTwo(moving, viewRows));
    // The same picture over all 160 rows, which now include the label; its finer edges break the
    // squares.
    EXPECT_FALSE(inSquaresOfTwo(moving, 160)) << "the label is drawn at full resolution over it";
    const uint64_t drawn = frames.framesDrawn();
    // Three still frames return the reduced picture unchanged and the fourth, below, is the sharp
    // one. Changing how long a view has to rest means changing this loop.
    for (int n = 1; n < 4; ++n) EXPECT_EQ(frame().rgba, moving.rgba) << n << " still frames: the soft picture stays";
    EXPECT_EQ(frames.framesDrawn(), drawn) << "nothing drawn anew meanwhile";
    const FramePixels rested = frame();
    EXPECT_EQ(frames.framesDrawn(), drawn + 1);
    EXPECT_FALSE(frames.lastFrameReduced());
    EXPECT_FALSE(inSquaresOfTwo(rested, viewRows));
    // A further still frame must not draw again: the sharp picture is made once.
    frame();
    EXPECT_EQ(frames.framesDrawn(), drawn + 1) << "and then nothing";

    test::TempDir dir;
    // Turned first, so that this frame would be reduced if it were not for the capture asked for
    // below.
    turn();
    const auto capture = ScreenCapture::captureScreenshot(dir / "shot.png");
    ASSERT_NE(capture, nullptr);
    frame();
    EXPECT_FALSE(frames.lastFrameReduced()) << "a kept picture is sharp";
    // The picture is written apart from the frame, so its result is asked for only after the
    // writes have been waited for.
    graphics->capture().waitForWrites();
    EXPECT_TRUE(capture->succeeded());
    // A movement without a capture is reduced again, so the sharp frame was an exception for the
    // capture and not a lasting change.
    turn();
    frame();
    EXPECT_TRUE(frames.lastFrameReduced()) << "moving on";
    screen->state.screenWidth = 100;
    // The camera turns as well, so only the new size can explain a sharp frame.
    turn();
    frame();
    EXPECT_FALSE(frames.lastFrameReduced()) << "a new screen size";
    // The sheet covers 0.6 of the height and leaves the view 0.4, less than half the screen.
    uiRect(scene, "Sheet", canvas, Vec2(0, 0), Vec2(1, 0.6f))->addComponent<Image>();
    turn();
    frame();
    EXPECT_FALSE(frames.lastFrameReduced()) << "beside an opaque sheet over most of the screen";
}

// The room may be kept and copied while only the door moves. The test gets a copied picture first
// and a freshly drawn one of the same scene later, and demands that they are equal.
TEST_F(FrameRendererTest, AKeptRoomLooksAsADrawnOneUnderAMovingDoor) {
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    auto* room = camera->gameObject().addComponent<RoomBackground>();
    MeshRenderer* door = addQuad(engine.scene(), "Door", 0, {0, 1.2f, 2.5f}, {0.9f, 0.2f, 0.2f, 1});
    const FramePixels first = frame();
    // Drawn and kept, then copied: the room stays while the door moves over it.
    for (float x : {-0.2f, -0.4f}) {
        door->transform().setLocalPosition(Vec3(x, 1.2f, 2.5f));
        frame();
    }
    // Nothing has changed since the loop's last frame, so this is the picture with the door at
    // -0.4 over the kept room.
    const FramePixels copied = frame();
    EXPECT_NE(copied.rgba, first.rgba) << "the door moved";
    // A room that changed and changed back is drawn again.
    const Color wall = room->wallColor;
    // A different wall colour makes the kept room useless; a renderer that went on copying it
    // would return the earlier picture.
    room->wallColor = {0, 1, 0, 1};
    EXPECT_NE(frame().rgba, copied.rgba);
    room->wallColor = wall;
    // The room has to be drawn again here, with the door where it was, so equality with the
    // earlier picture shows that copying and drawing agree byte for byte.
    EXPECT_EQ(frame().rgba, copied.rgba);
}

// Each change is drawn twice, first by the frame that follows it and then by one forced to be
// drawn whole. Any difference means that the redrawn area was too small or that something in it
// was left out.
TEST_F(FrameRendererTest, AFrameDrawnOnlyWhereItChangedLooksAsOneDrawnWhole) {
    Scene& scene = engine.scene();
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    camera->gameObject().addComponent<RoomBackground>();
    scene.createObject("Sun")->addComponent<Light>()->transform().setLocalEulerAngles(Vec3(40, 20, 0));
    MeshRenderer* door = addQuad(scene, "Door", 0, {0, 1.2f, 2.5f}, {0.8f, 0.7f, 0.6f, 1});
    door->materials[0]->unlit = false;
    // See-through and nearer than the door, 2.0 against 2.5, so its pixels depend on what lies
    // behind: redrawing an area must bring back the layers beneath it too.
    MeshRenderer* glass = addQuad(scene, "Glass", 0, {0.4f, 1.0f, 2.0f}, {0.2f, 0.4f, 1, 0.5f}, true);
    GameObject* canvas = uiRect(scene, "Canvas", nullptr, Vec2(0), Vec2(0));
    canvas->addComponent<Canvas>()->referenceResolution = {90, 160};
    auto* sheet = uiRect(scene, "Sheet", canvas, Vec2(0, 0), Vec2(1, 0.45f))->addComponent<Image>();
    // An alpha of 0.8 lets the door show through, so a door moving under the sheet changes the
    // sheet's pixels as well.
    sheet->color = {1, 1, 1, 0.8f};
    auto* label = uiRect(scene, "Label", canvas, Vec2(0, 0.3f), Vec2(1, 0.4f))->addComponent<Label>();
    label->text = "Deur";
    label->fontSize = 14;
    label->color = {0, 0, 0, 1};
    GameObject* view = uiRect(scene, "Scroll View", canvas, Vec2(0, 0), Vec2(1, 0.2f));
    GameObject* content = uiRect(scene, "Content", view, Vec2(0, -1), Vec2(1, 2));
    content->addComponent<Image>()->color = {1, 1, 0, 1};
    // The content is plain yellow and would look the same after scrolling; this red stripe makes
    // the movement visible.
    uiRect(scene, "Row", content, Vec2(0, 0.45f), Vec2(1, 0.55f))->addComponent<Image>()->color = {1, 0, 0, 1};
    view->addComponent<ScrollView>()->content = Ref<RectTransform>(static_cast<RectTransform*>(&content->transform()));
    auto& contentRect = static_cast<RectTransform&>(content->transform());

    // The changes add up in this order. When the door passes the eye it is still turned by 35
    // degrees, so its edges lie sin 35 = 0.57 before and behind z -0.5: from -1.07 to 0.07, on
    // both sides of the eye. Its area on the screen cannot simply be taken from its projected
    // corners.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"door moved under the sheet", [&] { door->transform().setLocalPosition(Vec3(-0.2f, 0.9f, 2.5f)); }},
        {"door turned", [&] { door->transform().setLocalEulerAngles(Vec3(0, 35, 0)); }},
        {"glass over the door moved", [&] { glass->transform().setLocalPosition(Vec3(0.1f, 1.1f, 2.0f)); }},
        {"door passed behind the eye", [&] { door->transform().setLocalPosition(Vec3(0, 1.4f, -0.5f)); }},
        {"door back", [&] { door->transform().setLocalPosition(Vec3(0.1f, 1.2f, 2.5f)); }},
        {"sheet colour", [&] { sheet->color = {0.9f, 1, 0.9f, 0.7f}; }},
        {"label text", [&] { label->text = "Deuren"; }},
        {"scrolled content, clipped", [&] { contentRect.setAnchoredPosition(Vec2(0, 6)); }},
        {"sheet gone", [&] { sheet->gameObject().setActive(false); }},
    };
    frame();
    FramePixels last = frame();
    for (const auto& c : changes) {
        c.change();
        const FramePixels redrawn = frame();
        // Makes sure there was something to redraw; two equal pictures without a visible change
        // would prove nothing.
        EXPECT_NE(redrawn.rgba, last.rgba) << "the change shows: " << c.name;
        // a texture made anew means the GPU data may have changed: the next frame is drawn whole
        graphics->renderer().createTexture(1, 1, nullptr);
        const FramePixels whole = frame();
        EXPECT_EQ(redrawn.rgba, whole.rgba) << c.name;
        // The next change is measured against the wholly drawn picture, so an error in one round
        // does not carry over to the next.
        last = whole;
    }
}

TEST_F(FrameRendererTest, ARoomPhotoFillsTheViewUprightAndUndistorted) {
    // a wide photo, quadrants red | green over blue | white, on the phone's tall screen
    Bitmap photo(160, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            photo.setPixel(x, y, y < 40 ? (x < 80 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1}) : (x < 80 ? Color{0, 0, 1, 1} : Color{1, 1, 1, 1}));
    Camera* camera = addCamera("AR Camera", 0, CameraClearFlags::SolidColor, {0, 0, 0, 1});
    camera->transform().setLocalPosition(Vec3(0, 1.4f, 0));
    auto* room = camera->gameObject().addComponent<RoomBackground>();
    room->photo = Texture::fromBitmap(photo);
    // The photo's 80 rows fill the screen's 160, a scale of 2. The 90 screen columns then show 45
    // of its 160, from 57.5 to 102.5, and the seam at 80 falls on the screen's centre. The checks
    // look at the four corners and at two points just beside the centre, on opposite sides of both
    // seams.
    FramePixels f = frame();
    // the height fills the screen; of the width only the middle shows, the seam in the centre
    EXPECT_EQ(at(f, 2, 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(f, 87, 2), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(f, 2, 157), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(f, 87, 157), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(f, 40, 75), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(f, 50, 85), (Rgb{255, 255, 255}));

    room->photo = nullptr;
    const Rgb floor = at(frame(), 45, 150);
    EXPECT_GT(floor[0], floor[2] + 30) << "without a photo the simulated room is back";
}

// Needs neither engine nor graphics, as coverUvRect works on numbers alone, so it is a plain TEST
// without the fixture.
TEST(RoomPhotoFit, CutsTheOverhangEvenlyAndNeverStretches) {
    // The part shown is the ratio of the shapes, with the rest split evenly. A 300 x 100 photo on
    // a square shows 1/3 of its width, leaving 1/3 on each side. A 100 x 400 photo on 200 x 100
    // grows to 200 x 800, of which 100 rows show: 1/8, starting at (1 - 0.125) / 2 = 0.4375. A
    // photo without width has no ratio and gives the whole range.
    const struct {
        const char* why;
        int photoWidth, photoHeight, viewWidth, viewHeight;
        Vec2 uvMin, uvMax;
    } cases[] = {
        {"a landscape photo on a portrait screen shows its middle third", 300, 100, 100, 100, {1 / 3.0f, 0}, {2 / 3.0f, 1}},
        {"a portrait photo on a landscape screen shows its middle eighth", 100, 400, 200, 100, {0, 0.4375f}, {1, 0.5625f}},
        {"the same shape fills exactly", 4032, 3024, 800, 600, {0, 0}, {1, 1}},
        {"no pixels: the whole photo", 0, 100, 100, 100, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        const auto [uvMin, uvMax] = coverUvRect(c.photoWidth, c.photoHeight, c.viewWidth, c.viewHeight);
        EXPECT_NEAR(uvMin.x, c.uvMin.x, 1e-5f) << c.why;
        EXPECT_NEAR(uvMin.y, c.uvMin.y, 1e-5f) << c.why;
        EXPECT_NEAR(uvMax.x, c.uvMax.x, 1e-5f) << c.why;
        EXPECT_NEAR(uvMax.y, c.uvMax.y, 1e-5f) << c.why;
    }
}

} // namespace
} // namespace ds
