/*
 * Checks that PreviewFraming moves the door's spot so that the door just fills the part of the
 * screen left open between a header bar, a bottom sheet and the margins. FramingScene builds the
 * camera, the door and the boxes on the screen, and shownBox projects the door back to pixels, to
 * be compared with an open rectangle worked out in the test. A test changes the sheet, the door or
 * the label, runs one engine step and then measures, as the framing reacts during the step.
 */
#include "placement/PreviewFraming.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/MeshShapes.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ds {
namespace {

constexpr float kHeaderBottom = 1750; // a bar over the top 170 px of the 1080x1920 screen
constexpr float kMargin = 32;         // 16 dp at 320 dpi

// A camera pitched down as a phone is held, the door's spot below it turned back upright, a bar
// over the top of the screen and an opaque sheet over its foot.
class FramingScene {
public:
    FramingScene() : input(engine, std::make_unique<ScriptedInputSource>()) {
        auto& state = static_cast<ScriptedInputSource*>(input.source())->state;
        state.screenWidth = 1080;
        state.screenHeight = 1920;
        state.screenDpi = 320;
        // One frame first, so that it has run with this screen size before the objects are made.
        engine.step();
        GameObject* eye = engine.scene().createObject("camera");
        eye->transform().setLocalRotation(euler(Vec3(12, 0, 0)));
        camera = eye->addComponent<Camera>();
        camera->nearClipPlane = 0.1f;
        spot = engine.scene().createObject("spot", &eye->transform());
        // Undoes the camera's 12 degrees of pitch: the door stands upright in the world while its
        // spot still hangs from the camera, 4 m along the view.
        spot->transform().setLocalRotation(euler(Vec3(-12, 0, 0)));
        spot->transform().setLocalPosition(Vec3(0, 0, 4));
        door = engine.scene().createObject("door", &spot->transform());
        drawn = door->addComponent<MeshRenderer>();
        setDoor(Vec3(0.9f, 2.1f, 0.04f));

        GameObject* canvas = ui("canvas", nullptr);
        canvas->addComponent<Canvas>()->matchWidthOrHeight = 0;
        box("header", canvas, {0, kHeaderBottom, 1080, 1920 - kHeaderBottom});
        sheet = box("sheet", canvas, {0, 0, 1080, 960});
        labelRoom = box("label", canvas, {400, 1600, 280, 100});
        labelRoom->getComponent<Image>()->color.a = 0; // drawn over the 3D, like a text
        labelRoom->setActive(false);

        // Added last, and given its references before the first step that can run it.
        framing = eye->addComponent<PreviewFraming>();
        framing->camera = Ref<Camera>(camera);
        framing->spot = Ref<Transform>(&spot->transform());
        framing->headroom = {Ref<RectTransform>(static_cast<RectTransform*>(&labelRoom->transform()))};
    }

    // A door of this size in metres, standing on the spot.
    void setDoor(Vec3 size) {
        drawn->mesh = makeBoxMesh(size);
        // The box is centred on its own origin, so half its height lifts the foot onto the spot:
        // 1.05 m for a door of 2.1 m.
        door->transform().setLocalPosition(Vec3(0, size.y / 2, 0));
    }

    GameObject* ui(const char* name, GameObject* parent) {
        return engine.scene().createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
    }
    // an opaque box at this screen rectangle: left, bottom, width, height
    GameObject* box(const char* name, GameObject* parent, Rect rect) {
        GameObject* go = ui(name, parent);
        // The cast holds because ui() gives its objects a RectTransform. With anchors and pivot at
        // the lower left, position and size are simply the rectangle's own.
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta(rect.size());
        rt.setAnchoredPosition(rect.min());
        go->addComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
        return go;
    }
    void setSheetHeight(float height) {
        static_cast<RectTransform&>(sheet->transform()).setSizeDelta(Vec2(1080, height));
    }

    // The door's box as the camera shows it, in screen pixels.
    Rect shownBox() const {
        // Starts inside out, so the first corner sets both ends. Near and far corners both count,
        // as perspective draws the near face larger.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const Vec3& corner : drawn->worldBounds().corners()) {
            const Vec3 s = camera->worldToScreenPoint(corner);
            lo = glm::min(lo, Vec2(s));
            hi = glm::max(hi, Vec2(s));
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    Engine engine;
    Input input;
    Camera* camera = nullptr;
    GameObject* spot = nullptr;
    GameObject* door = nullptr;
    MeshRenderer* drawn = nullptr;
    GameObject* sheet = nullptr;
    GameObject* labelRoom = nullptr;
    PreviewFraming* framing = nullptr;
};

TEST(PreviewFramingTest, TheWholeDoorFillsTheOpenPartAboveTheSheet) {
    struct Case {
        const char* why;
        float sheetHeight; // 0: no sheet
        Vec3 door;
        bool heightFits;   // else the width is what just fits
    };
    const Case cases[] = {
        {"a door above a half-screen sheet", 960, {0.9f, 2.1f, 0.04f}, true},
        {"a tall sheet leaves a strip", 1500, {0.9f, 2.1f, 0.04f}, true},
        {"no sheet: down to the screen's foot", 0, {0.9f, 2.1f, 0.04f}, true},
        {"a wide, low door", 960, {4, 1, 0.04f}, false},
    };
    for (const Case& c : cases) {
        FramingScene scene;
        scene.sheet->setActive(c.sheetHeight > 0);
        scene.setSheetHeight(c.sheetHeight);
        scene.setDoor(c.door);
        scene.engine.step();
        // For a 960 px sheet this is 1016 by 726 px from (32, 992); a 1500 px sheet leaves just
        // 186 px of height. At 726 px high the 0.9 by 2.1 m door is about 311 px wide, so the
        // height binds; the 4 by 1 m door at 1016 px wide is about 254 px high, so the width does.
        const Rect open{kMargin, (c.sheetHeight > 0 ? c.sheetHeight : 0) + kMargin, 1080 - 2 * kMargin,
                        kHeaderBottom - (c.sheetHeight > 0 ? c.sheetHeight : 0) - 2 * kMargin};
        const Rect shown = scene.shownBox();
        EXPECT_GE(shown.x, open.x - 0.5f) << c.why;
        EXPECT_LE(shown.x + shown.width, open.x + open.width + 0.5f) << c.why;
        EXPECT_GE(shown.y, open.y - 0.5f) << c.why << ": the foot is under the sheet";
        EXPECT_LE(shown.y + shown.height, open.y + open.height + 0.5f) << c.why << ": the top is under the bar";
        // as large as it fits: one direction fills the open part, the other is centred in it (to a
        // few pixels: the box's near and far faces are drawn at different sizes)
        if (c.heightFits) {
            EXPECT_NEAR(shown.height, open.height, 1) << c.why;
            EXPECT_NEAR(shown.center().x, open.center().x, 5) << c.why;
        } else {
            EXPECT_NEAR(shown.width, open.width, 1) << c.why;
            EXPECT_NEAR(shown.center().y, open.center().y, 5) << c.why;
        }
    }
}

TEST(PreviewFramingTest, FollowsTheSheetTheDoorAndTheLabelsAndOtherwiseStaysPut) {
    FramingScene scene;
    scene.engine.step();
    const Vec3 framed = scene.spot->transform().position();
    scene.engine.step();
    EXPECT_EQ(scene.spot->transform().position(), framed) << "an unchanged screen moves nothing, so nothing is drawn again";

    scene.setSheetHeight(1200);
    scene.engine.step();
    EXPECT_GE(scene.shownBox().y, 1200 + kMargin - 0.5f) << "a taller sheet";

    scene.setDoor(Vec3(0.9f, 2.6f, 0.04f));
    scene.engine.step();
    // The changes add up: the sheet stays at 1200 px for the rest of the test, which leaves 1750 -
    // 1200 - 64 = 486 px of height.
    EXPECT_NEAR(scene.shownBox().height, kHeaderBottom - 1200 - 2 * kMargin, 1) << "a taller door";

    scene.labelRoom->setActive(true);
    scene.engine.step();
    const Rect shown = scene.shownBox();
    // The label's height of 100 px comes off the top of the open part: 1750 - 32 - 100 = 1618.
    EXPECT_LE(shown.y + shown.height, kHeaderBottom - kMargin - 100 + 0.5f) << "a label over the door keeps its room";
    EXPECT_GE(shown.y, 1200 + kMargin - 0.5f);
}

TEST(PreviewFramingTest, NothingDrawnOrNothingOpenLeavesTheSpotAlone) {
    FramingScene scene;
    scene.drawn->setEnabled(false);
    // The spot's starting place: the framing was added after the one step in the scene's
    // constructor, so it has not run yet.
    const Vec3 before = scene.spot->transform().position();
    scene.engine.step();
    EXPECT_EQ(scene.spot->transform().position(), before) << "no door";

    scene.drawn->setEnabled(true);
    // The sheet's top at 1750 px meets the bar, so after two margins the open height would be -64
    // px.
    scene.setSheetHeight(kHeaderBottom);
    scene.engine.step();
    EXPECT_EQ(scene.spot->transform().position(), before) << "the sheet reaches the bar";
}

} // namespace
} // namespace ds
